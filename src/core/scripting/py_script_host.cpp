#include "core/scripting/py_script_host.h"

#include <pybind11/embed.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "core/base/file_read.h"
#include "core/base/large_array.h"
#include "core/base/progress.h"
#include "core/base/texts.h"

namespace py = pybind11;

// Under LeakSanitizer: CPython and the extension modules it loads keep their
// objects in arenas of their own until the process ends.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CURVELLA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(CURVELLA_ASAN)
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libpython3\nleak:_multiarray_umath\nleak:_PyObject_\nleak:PyObject_Malloc\nleak:libcrypto.so\n"
         "leak:TPyScriptHost::TPyScriptHost\n";
}
#endif

namespace curvella {

namespace {

// ===========================================================================
// stopping a running script
// ===========================================================================

constexpr auto kPollInterval = std::chrono::milliseconds(50);
// Elements of a wrong type reported one by one; the rest are counted.
constexpr size_t kMaxElementReports = 20;
const char* const kFloatTypeName = "float";
const char* const kArrayTypeName = "list";

struct TActiveRun {
  IProgress* Progress = nullptr;
};
// The interpreter runs on one thread; this is the run it is executing.
TActiveRun* g_activeRun = nullptr;
std::atomic<bool> g_pollPending{false};

// Called by the interpreter on its own thread between bytecodes, as it does
// for signals: the progress gets its step (the desktop program repaints and
// looks at Cancel there), and a cancel becomes a KeyboardInterrupt.
int PollRun(void*) {
  g_pollPending = false;
  TActiveRun* run = g_activeRun;
  if (!run || !run->Progress) return 0;
  try {
    run->Progress->Step(0);
  } catch (const ECancelled&) {
    PyErr_SetNone(PyExc_KeyboardInterrupt);
    return -1;
  } catch (const std::exception& e) {
    PyErr_SetString(PyExc_RuntimeError, e.what());
    return -1;
  }
  return 0;
}

// Asks the interpreter for a PollRun every interval while a script runs.
// Nothing else happens on this thread. Made and ended on the interpreter's
// thread with its lock held.
class TPollTicker {
public:
  TPollTicker() : m_thread([this] { Loop(); }) {}
  ~TPollTicker() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    // The ticker may be waiting for the interpreter's lock.
    py::gil_scoped_release release;
    m_thread.join();
  }

private:
  void Loop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_wake.wait_for(lock, kPollInterval, [this] { return m_stop; })) {
      if (g_pollPending.exchange(true)) continue;
      // Taking the interpreter's lock makes the running thread hand it over
      // and look at its pending calls when it takes it back: CPython 3.11
      // does not wake the main thread for a call added from another thread.
      lock.unlock();
      const PyGILState_STATE state = PyGILState_Ensure();
      if (Py_AddPendingCall(PollRun, nullptr) != 0) g_pollPending = false;
      PyGILState_Release(state);
      lock.lock();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  std::thread m_thread;
};

struct TActiveRunScope {
  explicit TActiveRunScope(TActiveRun* run) : Previous(g_activeRun) { g_activeRun = run; }
  ~TActiveRunScope() { g_activeRun = Previous; }
  TActiveRun* Previous;
};

// ===========================================================================
// results as numbers
// ===========================================================================

enum class TBufferResult { NotBuffer, Done, Unsupported };

template <class T>
void CopyStrided(const char* p, Py_ssize_t n, Py_ssize_t stride, double* out) {
  for (Py_ssize_t i = 0; i < n; ++i, p += stride) {
    T v;
    std::memcpy(&v, p, sizeof v);
    out[i] = static_cast<double>(v);
  }
}

template <class TSigned, class TUnsigned>
void CopyInteger(bool isSigned, const char* p, Py_ssize_t n, Py_ssize_t stride, double* out) {
  if (isSigned) CopyStrided<TSigned>(p, n, stride, out);
  else CopyStrided<TUnsigned>(p, n, stride, out);
}

// A one-dimensional buffer of real numbers (numpy arrays, array.array,
// memoryviews) copied in one loop, without a Python call per element.
TBufferResult ConvertBuffer(PyObject* obj, TValueArray& out) {
  if (!PyObject_CheckBuffer(obj) || PyBytes_Check(obj) || PyByteArray_Check(obj)) return TBufferResult::NotBuffer;
  Py_buffer view;
  if (PyObject_GetBuffer(obj, &view, PyBUF_RECORDS_RO) != 0) {
    PyErr_Clear();
    return TBufferResult::NotBuffer;
  }
  struct TRelease {
    Py_buffer* View;
    ~TRelease() { PyBuffer_Release(View); }
  } release{&view};
  if (view.ndim != 1 || !view.shape) return TBufferResult::Unsupported;
  const char* f = view.format ? view.format : "B";
  if (*f == '@' || *f == '=' || (*f == '<' && std::endian::native == std::endian::little)) ++f;
  if (f[0] == 'O' && f[1] == 0) return TBufferResult::NotBuffer;  // numpy's object arrays: element by element
  if (f[0] == 0 || f[1] != 0) return TBufferResult::Unsupported;
  const Py_ssize_t n = view.shape[0];
  const Py_ssize_t stride = view.strides ? view.strides[0] : view.itemsize;
  const char* p = static_cast<const char*>(view.buf);
  const char code = *f;
  const Py_ssize_t size = view.itemsize;
  const bool isInteger = std::strchr("bBhHiIlLqQnN", code) != nullptr;
  const bool isSigned = code >= 'a' && code <= 'z';
  if (!(code == 'd' && size == 8) && !(code == 'f' && size == 4) &&
      !(isInteger && (size == 1 || size == 2 || size == 4 || size == 8)))
    return TBufferResult::Unsupported;
  SizeLargeArray(out, static_cast<size_t>(n));
  double* dst = out.data();
  if (code == 'd') {
    if (stride == 8) std::memcpy(dst, p, static_cast<size_t>(n) * 8);
    else CopyStrided<double>(p, n, stride, dst);
  } else if (code == 'f') {
    CopyStrided<float>(p, n, stride, dst);
  } else if (size == 1) {
    CopyInteger<std::int8_t, std::uint8_t>(isSigned, p, n, stride, dst);
  } else if (size == 2) {
    CopyInteger<std::int16_t, std::uint16_t>(isSigned, p, n, stride, dst);
  } else if (size == 4) {
    CopyInteger<std::int32_t, std::uint32_t>(isSigned, p, n, stride, dst);
  } else {
    CopyInteger<std::int64_t, std::uint64_t>(isSigned, p, n, stride, dst);
  }
  return TBufferResult::Done;
}

// A real number: a float (numpy.float64 is one), an int (any size a double
// holds) or an integer with __index__ (numpy's). Never a bool.
bool ElementValue(PyObject* item, double& v) {
  if (PyFloat_Check(item)) {
    v = PyFloat_AS_DOUBLE(item);
    return true;
  }
  if (PyBool_Check(item)) return false;
  PyObject* integer = nullptr;
  if (PyLong_Check(item)) {
    integer = item;
    Py_INCREF(integer);
  } else if (PyIndex_Check(item)) {
    integer = PyNumber_Index(item);
    if (!integer) {
      PyErr_Clear();
      return false;
    }
  } else {
    return false;
  }
  v = PyLong_AsDouble(integer);
  Py_DECREF(integer);
  if (v == -1.0 && PyErr_Occurred()) {
    PyErr_Clear();  // too large for a double
    return false;
  }
  return true;
}

void ConvertValue(PyObject* obj, const char* name, TScriptValues& out, const TScriptReport& report) {
  out = {};
  if (obj == Py_None) return;
  auto wrongType = [&](PyObject* o) {
    out = {};
    report(FormatNumbered(Txt("Script_ErrValueType"), {name, Py_TYPE(o)->tp_name, kArrayTypeName}));
  };
  switch (ConvertBuffer(obj, out.Values)) {
    case TBufferResult::Done: return;
    case TBufferResult::Unsupported: return wrongType(obj);
    case TBufferResult::NotBuffer: break;
  }
  py::object holder = py::reinterpret_borrow<py::object>(obj);
  if (!PyList_Check(obj) && !PyTuple_Check(obj) && PyObject_HasAttrString(obj, "__array__")) {
    holder = py::reinterpret_borrow<py::object>(obj).attr("__array__")();
    switch (ConvertBuffer(holder.ptr(), out.Values)) {
      case TBufferResult::Done: return;
      case TBufferResult::Unsupported: return wrongType(obj);
      case TBufferResult::NotBuffer: break;
    }
  }
  PyObject* seqObj = holder.ptr();
  if (PyUnicode_Check(seqObj) || PyBytes_Check(seqObj) || PyByteArray_Check(seqObj) || PyDict_Check(seqObj) ||
      !PySequence_Check(seqObj))
    return wrongType(obj);
  PyObject* fast = PySequence_Fast(seqObj, "");
  if (!fast) throw py::error_already_set();
  py::object seq = py::reinterpret_steal<py::object>(fast);
  const Py_ssize_t n = PySequence_Fast_GET_SIZE(fast);
  PyObject** items = PySequence_Fast_ITEMS(fast);
  SizeLargeArray(out.Values, static_cast<size_t>(n));
  for (Py_ssize_t i = 0; i < n; ++i) {
    double v;
    if (ElementValue(items[i], v)) {
      out.Values[static_cast<size_t>(i)] = v;
      continue;
    }
    out.Values[static_cast<size_t>(i)] = std::numeric_limits<double>::quiet_NaN();
    out.BadIndexes.push_back(static_cast<size_t>(i));
    if (out.BadIndexes.size() <= kMaxElementReports)
      report(FormatNumbered(Txt("Script_ErrValueTypeAtIndex"),
                            {name, std::to_string(i), Py_TYPE(items[i])->tp_name, kFloatTypeName}));
  }
  if (out.BadIndexes.size() > kMaxElementReports)
    report(FormatNumbered(Txt("Script_ErrMoreValues"),
                          {name, std::to_string(out.BadIndexes.size() - kMaxElementReports)}));
}

// ===========================================================================
// the interpreter's side
// ===========================================================================

const char* const kSetupCode = R"PY(
class ScriptVariable:
    """A value handed between the program and a script: read or assign Value."""
    __slots__ = ("Value",)
    def __init__(self, value=None):
        self.Value = value
    def __repr__(self):
        return "ScriptVariable(%r)" % (self.Value,)

class OutputChannel:
    """Standard output and error of the scripts, sent to the program."""
    encoding = "utf-8"
    errors = "replace"
    def __init__(self, write):
        self._write = write
    def write(self, text):
        text = str(text)
        self._write(text.encode("utf-8", "replace"))
        return len(text)
    def writelines(self, lines):
        for line in lines:
            self.write(line)
    def flush(self):
        pass
    def isatty(self):
        return False
    def writable(self):
        return True

import importlib as _importlib
import os as _os
import signal as _signal
import sys as _sys
import sysconfig as _sysconfig

def _inside(place, folder):
    return place == folder or place.startswith(folder.rstrip(_os.sep) + _os.sep)

def _standard_library_end(path):
    """The place on the path just after the standard library's entries."""
    paths = _sysconfig.get_paths()
    library = [_os.path.abspath(p) for p in (paths.get("stdlib"), paths.get("platstdlib")) if p]
    archive = "python%d%d.zip" % _sys.version_info[:2]
    end = None
    for i, entry in enumerate(path):
        if not isinstance(entry, str):
            continue
        place = _os.path.abspath(entry)
        name = _os.path.basename(place)
        if name == archive or (name not in ("site-packages", "dist-packages") and
                               any(_inside(place, folder) for folder in library)):
            end = i + 1
    return len(path) if end is None else end

def _module_place(module):
    place = getattr(module, "__file__", None)
    if isinstance(place, str):
        return place
    try:
        for entry in getattr(module, "__path__", None) or ():
            if isinstance(entry, str):
                return entry
    except Exception:
        pass
    return None

class RunState:
    """What a run changes in the interpreter, to be put back after it."""
    __slots__ = ("path_list", "path", "modules", "folder", "stdout", "stderr")

def begin_run(folder, channel, signum):
    state = RunState()
    state.path_list = _sys.path
    state.path = list(_sys.path)
    state.modules = set(_sys.modules)
    state.folder = _os.path.abspath(folder)
    state.stdout, state.stderr = _sys.stdout, _sys.stderr
    # Modules beside the script can be imported, but never in place of standard ones.
    _sys.path.insert(_standard_library_end(_sys.path), folder)
    _importlib.invalidate_caches()
    _sys.stdout = _sys.stderr = channel
    if signum:
        _signal.signal(signum, _signal.default_int_handler)
    return state

def end_run(state):
    _sys.stdout, _sys.stderr = state.stdout, state.stderr
    try:
        now = [p for p in _sys.path if isinstance(p, str)]
    except Exception:
        now = []
    own = [_os.path.abspath(p) for p in state.path if isinstance(p, str)]
    users = [state.folder] + [_os.path.abspath(p) for p in now if p not in state.path]
    # Modules the run loaded from the script's folder, or from folders it put on
    # the path, go: the next script imports its own. The interpreter's own stay.
    for name in [n for n in list(_sys.modules) if n not in state.modules]:
        place = _module_place(_sys.modules.get(name))
        if place is None:
            continue
        place = _os.path.abspath(place)
        depth, user = -1, False
        for folder in own:
            if len(folder) > depth and _inside(place, folder):
                depth, user = len(folder), False
        for folder in users:
            if len(folder) >= depth and _inside(place, folder):
                depth, user = len(folder), True
        if user:
            _sys.modules.pop(name, None)
    state.path_list[:] = state.path
    _sys.path = state.path_list
)PY";

std::string Traceback(py::error_already_set& e) {
  try {
    py::list lines = py::module_::import("traceback").attr("format_exception")(e.type(), e.value(), e.trace());
    std::string text;
    for (py::handle line : lines) text += line.cast<std::string>();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  } catch (const std::exception&) {
    PyErr_Clear();
    return e.what();
  }
}

// sys.exit() and sys.exit(0) end a script normally.
bool IsNormalExit(py::error_already_set& e) {
  if (!e.matches(PyExc_SystemExit)) return false;
  try {
    py::object code = e.value().attr("code");
    return code.is_none() || (PyLong_Check(code.ptr()) && !PyBool_Check(code.ptr()) && code.cast<long long>() == 0);
  } catch (const std::exception&) {
    PyErr_Clear();
    return false;
  }
}

}  // namespace

struct TPyScriptHost::TImpl {
  using TSink = std::function<void(std::string_view)>;
  // Shared with the output channel, which a script may keep after the host is gone.
  std::shared_ptr<TSink> Sink = std::make_shared<TSink>();
  py::object Sys, MainDict, VariableClass, Channel, OldStdout, OldStderr, BeginRun, EndRun;
};

TPyScriptHost::TPyScriptHost() : m_impl(std::make_unique<TImpl>()) {
  // No signal handlers: Ctrl+C stays the program's own.
  if (!Py_IsInitialized()) py::initialize_interpreter(false, 0, nullptr, false);
  TImpl& impl = *m_impl;
  impl.Sys = py::module_::import("sys");
  impl.MainDict = py::module_::import("__main__").attr("__dict__");
  py::dict ns;
  ns["__builtins__"] = py::module_::import("builtins");
  ns["__name__"] = "curvella";
  py::exec(kSetupCode, ns);
  impl.VariableClass = ns["ScriptVariable"];
  impl.BeginRun = ns["begin_run"];
  impl.EndRun = ns["end_run"];
  std::weak_ptr<TImpl::TSink> sink = impl.Sink;
  impl.Channel = ns["OutputChannel"](py::cpp_function([sink](py::bytes text) {
    auto s = sink.lock();
    if (s && *s) (*s)(std::string_view(text));
  }));
  impl.OldStdout = impl.Sys.attr("stdout");
  impl.OldStderr = impl.Sys.attr("stderr");
  py::dict main = impl.MainDict.cast<py::dict>();
  for (const char* v : {"ValuesX", "ValuesY", "Param"}) main[v] = impl.VariableClass();
}

TPyScriptHost::~TPyScriptHost() {
  TImpl& impl = *m_impl;
  *impl.Sink = nullptr;
  try {
    impl.Sys.attr("stdout") = impl.OldStdout;
    impl.Sys.attr("stderr") = impl.OldStderr;
  } catch (const std::exception&) {
    PyErr_Clear();
  }
}

void TPyScriptHost::SetOutput(std::function<void(std::string_view)> sink) { *m_impl->Sink = std::move(sink); }

namespace {
py::object Variable(py::dict main, const char* name, const py::object& variableClass) {
  if (main.contains(name) && py::isinstance(main[name], variableClass)) return main[name];
  py::object v = variableClass();
  main[name] = v;
  return v;
}
}  // namespace

void TPyScriptHost::SetParam(const std::string& value) {
  Variable(m_impl->MainDict.cast<py::dict>(), "Param", m_impl->VariableClass).attr("Value") = py::str(value);
}

void TPyScriptHost::ResetResults() {
  py::dict main = m_impl->MainDict.cast<py::dict>();
  for (const char* v : {"ValuesX", "ValuesY"}) Variable(main, v, m_impl->VariableClass).attr("Value") = py::none();
}

bool TPyScriptHost::Execute(const std::string& fileName, IProgress* progress) {
  auto report = [&](const std::string& m) {
    if (OnError) OnError(m);
  };
  std::string text;
  try {
    text = ReadWholeFile(fileName, TPipeUse::Refuse);
  } catch (const std::exception& e) {
    report(e.what());
    return false;
  }
  TImpl& impl = *m_impl;
  TActiveRun run{progress};
  TActiveRunScope active(&run);
  g_pollPending = false;
  std::optional<TPollTicker> ticker;
  if (progress) ticker.emplace();
  const std::string folder = std::filesystem::path(fileName).parent_path().string();
  py::object state;
  try {
    state = impl.BeginRun(folder, impl.Channel, 0);
  } catch (py::error_already_set& e) {
    report(Traceback(e));
    return false;
  }
  struct TEndRun {
    TImpl& Impl;
    py::object& State;
    ~TEndRun() {
      try {
        Impl.EndRun(State);
      } catch (const std::exception&) {
        PyErr_Clear();
      }
    }
  } endRun{impl, state};
  try {
    py::dict main = impl.MainDict.cast<py::dict>();
    main["__file__"] = fileName;
    py::object code = py::module_::import("builtins").attr("compile")(py::bytes(text), fileName, "exec", 0, true);
    PyObject* result = PyEval_EvalCode(code.ptr(), main.ptr(), main.ptr());
    if (!result) throw py::error_already_set();
    Py_DECREF(result);
  } catch (py::error_already_set& e) {
    // The run is over: a poll still queued must not interrupt the traceback's formatting.
    ticker.reset();
    g_activeRun = active.Previous;
    const bool normal = IsNormalExit(e);
    if (!normal) report(Traceback(e));
    return normal;
  }
  return true;
}

bool TPyScriptHost::ExecuteText(const std::string& code) {
  try {
    py::exec(code, m_impl->MainDict);
    return true;
  } catch (py::error_already_set& e) {
    if (OnError) OnError(Traceback(e));
    return false;
  }
}

TScriptValues TPyScriptHost::Result(const char* variable, const char* name) {
  TScriptValues out;
  TScriptReport report = [&](const std::string& m) {
    if (OnError) OnError(m);
  };
  try {
    py::dict main = m_impl->MainDict.cast<py::dict>();
    py::object var = main.contains(variable) ? py::object(main[variable]) : py::none();
    // A script that assigned the variable itself rather than its Value is understood too.
    py::object value = py::hasattr(var, "Value") ? var.attr("Value") : var;
    ConvertValue(value.ptr(), name, out, report);
  } catch (py::error_already_set& e) {
    out = {};
    report(Traceback(e));
  }
  return out;
}

}  // namespace curvella
