// Second opinions on a delimited file: when the reader settings give too few
// points, which usual change would read it; and whether a file that did read
// is the kind whose one comma per line could mean either a decimal comma or
// two values. The program tells the user instead of leaving him guessing.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "core/model/read_advisor.h"
#include "core/model/value_types.h"
#include "core/readers/byte_source.h"
#include "core/readers/reader_settings.h"

namespace curvella {

// Opens the text afresh for every trial read.
using TSourceOpener = std::function<std::unique_ptr<TByteSource>()>;

struct TDelimitedAdvice {
  // ',' or ';' added to the value separators; 0 when the separators stay.
  char ValueSeparator = 0;
  // "." fixed as the decimal separator.
  bool DecimalPoint = false;
  // Points read with that change.
  size_t Points = 0;
  bool Found() const { return Points >= 2; }
};

// The first of: "," as separator, ";" as separator, "." as decimal separator,
// then each separator with "." that reads at least two points (the most
// points win; an earlier, simpler change wins a tie). Read errors (binary
// data, unreadable file) give no advice.
TDelimitedAdvice AdviseDelimited(const TSourceOpener& open, const TReaderSettings& settings);
TDelimitedAdvice AdviseDelimitedFile(const std::string& fileName, const TReaderSettings& settings);

// True when "," is no value separator, the decimal separator may be a comma
// under these settings, and every non-empty line holds exactly one "," and no
// other separator (blanks at either end aside): "1,2" then reads as 1.2.
bool OneCommaPerLine(const TSourceOpener& open, const TReaderSettings& settings);
bool OneCommaPerLineFile(const std::string& fileName, const TReaderSettings& settings);

// The first values read, for the user to see: "1.2; 3.4; 5.6 ..." (at most
// `count`, with the given decimal separator, "..." when there are more).
std::string FirstValuesText(const TValueArray& values, size_t count, char decimalSeparator);

// The advisor of the program: delimited files (the TCSVFileReader class) only.
// A file with too few points gets the change that reads it, with the offer to
// open the settings; a file read under the one-comma rule has its first values
// shown, so the user sees at once how it was read.
class TDelimitedReadAdvisor : public IReadAdvisor {
public:
  // Without openSettings (curvella-cli) the advice names the command's options
  // (sep=, dec=) instead of the settings page.
  TDelimitedReadAdvisor(const TReaderSettings& settings, std::function<void()> openSettings,
                        std::function<void(const std::string& text)> showStatus);

  std::string Advice(const std::string& fileName, const TReaderClass* readerClass, const std::exception& error) override;
  bool CanOpenSettings() const override { return static_cast<bool>(m_openSettings); }
  void OpenSettings() override;
  void GraphRead(const std::string& fileName, const TReaderClass* readerClass, const TGraph& graph,
                 const TGraphAppendParams::TReadReport& report) override;

  // The advice as the user reads it; empty when none was found.
  static std::string AdviceText(const TDelimitedAdvice& advice);
  // The same in the words of the add command: sep=";" dec=point.
  static std::string OptionsAdviceText(const TDelimitedAdvice& advice);

private:
  const TReaderSettings& m_settings;
  std::function<void()> m_openSettings;
  std::function<void(const std::string&)> m_showStatus;
};

}  // namespace curvella
