// The save dialogs add the extension of the filter in use, so that the
// overwrite question the dialog asks is about the name the file will get.
#include <QFileDialog>

#include <gtest/gtest.h>

#include "core/base/texts.h"
#include "ui/app/qt_prompts.h"

namespace curvella::ui::test {
namespace {

TEST(SaveDialog, DefaultSuffixFollowsTheChosenFilter) {
  struct TCase {
    const char* filterText;
    const char* first;
    const char* second;
  };
  const TCase cases[] = {
      {"Proj_FileFilter", "cprj", "cprjz"},
      {"TChart_ConfigFilter", "ini", "xml"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.filterText);
    QFileDialog dlg;
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList filters = QtFilter(Txt(c.filterText)).split(QStringLiteral(";;"));
    dlg.setNameFilters(filters);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    FollowFilterSuffix(dlg);
    EXPECT_EQ(dlg.defaultSuffix(), QString::fromLatin1(c.first));
    emit dlg.filterSelected(filters[1]);
    EXPECT_EQ(dlg.defaultSuffix(), QString::fromLatin1(c.second));
    emit dlg.filterSelected(filters[0]);
    EXPECT_EQ(dlg.defaultSuffix(), QString::fromLatin1(c.first));
  }
}

}  // namespace
}  // namespace curvella::ui::test
