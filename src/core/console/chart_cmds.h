// Console commands that shape a diagram's picture without a dialog: titles,
// captions, axes, legend, line styles, fonts, the picture size and the
// current diagram. Every change is the dialogs' own model edit and one undo
// step, so projects keep it and Undo takes it back.
#pragma once

#include <string>

#include "core/chart/chart_style.h"
#include "core/console/console_cmd.h"

namespace curvella {

class TConsole;

// A command with its usage lines and one example, which "help NAME" shows.
class TChartConCmd : public TConsoleCmd {
public:
  TChartConCmd(std::string name, std::string description, std::string usage, std::string example)
      : m_name(std::move(name)),
        m_description(std::move(description)),
        m_usage(std::move(usage)),
        m_example(std::move(example)) {}
  std::string Name() const override { return m_name; }
  std::string Description() const override { return m_description; }
  std::string Help() const override;

private:
  std::string m_name, m_description, m_usage, m_example;
};

// title, caption, axis, legend, style, font, size, diagram.
void RegisterChartCommands(TConsole& console);

// "#rrggbb", "#rgb" or a colour name (red, dark-green...); false for anything else.
bool ParseColorText(const std::string& text, TColor& color);

}  // namespace curvella
