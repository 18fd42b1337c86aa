/*
 * Tests how parameter records are stored in a TPropSaver. SaveParams writes each record under its
 * own section and keys, and LoadParams reads it back, with missing or out-of-range values falling
 * back to defaults. TRemembered ties a record to a section: Open loads it, Close with a
 * confirmation registers one save procedure in a TSaveStateProcedures, and RunAll later writes
 * whatever was registered into the file.
 */
#include "core/calc/param_settings.h"

#include <gtest/gtest.h>

using namespace curvella;

// Closing without confirmation registers nothing, and two confirmed closes still register the save
// only once. Nothing reaches the file until RunAll.
TEST(ParamSettings, OffsetKindSurvivesARestartOnlyAfterAConfirmation) {
  TPropSaver file = TPropSaver::CreateEmpty();
  TSaveStateProcedures registry;
  {
    TRemembered<TOffsetParams> offset("PARAMS_OFFSET", &LoadParams, &SaveParams);
    EXPECT_EQ(offset.Open(file).ValueKind, 2) << "default";
    TOffsetParams shown = offset.Value();
    shown.ValueKind = 0;
    offset.Close(shown, false, registry);
    EXPECT_EQ(registry.Count(), 0u) << "Cancel registers nothing";
    offset.Close(shown, true, registry);
    offset.Close(shown, true, registry);
    EXPECT_EQ(registry.Count(), 1u);
    registry.RunAll(file);
  }
  EXPECT_EQ(file.ReadInteger("PARAMS_OFFSET", "ValueKind", -1), 0);
  TRemembered<TOffsetParams> nextRun("PARAMS_OFFSET", &LoadParams, &SaveParams);
  EXPECT_EQ(nextRun.Open(file).ValueKind, 0);
}

TEST(ParamSettings, RecordsRoundTripUnderTheirKeys) {
  TPropSaver s = TPropSaver::CreateEmpty();
  TTrimParams trim;
  trim.TrimRight = true;
  trim.ValueRight = -2.5;
  SaveParams(s, trim);
  TRandomSampleParams sample;
  sample.Range.Points = 7;
  sample.Range.UseStep = false;
  sample.YMax = 3;
  SaveParams(s, sample);
  // The fields are direction, center kind, center value and factor, in the order the scale tests
  // use them.
  TScaleParams scale{TDirection::AlongY, 4, 1.5, 2};
  SaveParams(s, scale);
  SaveParams(s, TVarianceParams{TDeviationKind::Allan, 0.25, TTauSpacing::All});

  // The range of a random sample is stored with the prefix "X.", and numbers are written as text,
  // so 7 reads back as "7".
  EXPECT_EQ(s.ReadString("PARAMS_RANDOM_SAMPLE", "X.Points", ""), "7");
  EXPECT_EQ(s.ReadString("PARAMS_SCALE", "Value", ""), "2") << "the factor is stored as Value";
  TTrimParams trim2;
  LoadParams(s, trim2);
  EXPECT_TRUE(trim2.TrimRight);
  EXPECT_EQ(trim2.ValueRight, -2.5);
  TRandomSampleParams sample2;
  LoadParams(s, sample2);
  EXPECT_EQ(sample2.Range.Points, 7);
  EXPECT_FALSE(sample2.Range.UseStep);
  EXPECT_EQ(sample2.YMax, 3);
  TScaleParams scale2;
  LoadParams(s, scale2);
  EXPECT_EQ(scale2.Direction, TDirection::AlongY);
  EXPECT_EQ(scale2.CenterKind, 4);
  EXPECT_EQ(scale2.Factor, 2);
  TVarianceParams variance;
  LoadParams(s, variance);
  EXPECT_EQ(variance.Kind, TDeviationKind::Allan);
  EXPECT_EQ(variance.Tau0, 0.25);
  EXPECT_EQ(variance.Spacing, TTauSpacing::All);

  // Out-of-range choices in a hand-edited file fall back to the defaults.
  s.WriteInteger("PARAMS_OFFSET", "ValueKind", 9);
  TOffsetParams offset;
  LoadParams(s, offset);
  EXPECT_EQ(offset.ValueKind, 2);
  // Increment 7 matches no spacing and a negative Tau0 is refused, so the record loaded above with
  // All and 0.25 reads back as Decade and 0.
  s.WriteInteger("PARAMS_VARIANCE", "Increment", 7);
  s.WriteString("PARAMS_VARIANCE", "Tau0", "-3");
  LoadParams(s, variance);
  EXPECT_EQ(variance.Spacing, TTauSpacing::Decade);
  EXPECT_EQ(variance.Tau0, 0.0);
}

TEST(ParamSettings, DefaultsThatDoNoHarmWhenConfirmedAsShown) {
  TPropSaver empty = TPropSaver::CreateEmpty();
  TScaleParams scale;
  scale.Factor = 7;
  // Loading from an empty file resets Factor to 1 instead of keeping the 7 set before, so
  // LoadParams overwrites the field rather than leaving it.
  LoadParams(empty, scale);
  EXPECT_EQ(scale.Factor, 1) << "OK with the defaults leaves the data as it is";
  EXPECT_EQ(TScaleParams{}.Factor, 1);
  // One point would divide the range by zero: a hand-edited count is raised to two.
  TPropSaver s = TPropSaver::CreateEmpty();
  s.WriteInteger("PARAMS_RANDOM_SAMPLE", "X.Points", 1);
  TRandomSampleParams sample;
  LoadParams(s, sample);
  EXPECT_EQ(sample.Range.Points, 2);
  s.WriteInteger("PARAMS_EXPRESSION", "Range.Points", 0);
  TRangeParams range;
  // LoadRange takes the section and the key prefix separately, and applies the same lower limit of
  // two points.
  LoadRange(s, "PARAMS_EXPRESSION", "Range.", range);
  EXPECT_EQ(range.Points, 2);
}
