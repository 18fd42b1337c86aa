// The program's diagnostic line writer: computations and console commands
// write progress lines here; they reach the console window while it is shown
// (or curvella-cli's output) and go nowhere otherwise.
#pragma once

#include <functional>
#include <string>

namespace curvella {

class TDiagnosticWriter {
public:
  using TSink = std::function<void(const std::string&)>;

  void Connect(TSink sink) { m_sink = std::move(sink); }
  void Disconnect() { m_sink = nullptr; }
  bool Connected() const { return static_cast<bool>(m_sink); }

  void Write(const std::string& line) const {
    if (m_sink) m_sink(line);
  }
  // For operations that take an output function (the variance graphs).
  TSink AsSink() const {
    return [this](const std::string& line) { Write(line); };
  }

private:
  TSink m_sink;
};

}  // namespace curvella
