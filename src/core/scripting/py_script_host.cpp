#include "core/scripting/py_script_host.h"

#include <pybind11/embed.h>

#include <pthread.h>

#include <bit>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/base/file_read.h"
#include "core/base/large_array.h"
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
         "leak:TPyScriptHost::TPyScriptHost\nleak:TInterpreter::\n";
}
#endif

namespace curvella {

namespace {

// Elements of a wrong type reported one by one; the rest are counted.
constexpr size_t kMaxElementReports = 20;
const char* const kFloatTypeName = "float";
const char* const kArrayTypeName = "list";

// Sent to the interpreter's thread to interrupt a script. CPython's own
// handler for it notes the signal, so the interpreter raises KeyboardInterrupt
// at its next check, and, as the handler is installed without SA_RESTART, a
// sleep, read or wait the script is blocked in returns to let it check. Not
// SIGINT: Ctrl+C stays the program's own.
const int kInterruptSignal = SIGUSR2;

// A problem of a run. Texts of the program are looked up only on the caller's
// thread, where the language may change.
struct TMessage {
  const char* Constant = nullptr;  // formatted with FormatNumbered
  std::vector<std::string> Args;
  std::string Text;  // when there is no constant: a traceback, say
  std::string Format() const { return Constant ? FormatNumbered(Txt(Constant), Args) : Text; }
};
using TMessageSink = std::function<void(TMessage)>;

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

void ConvertValue(PyObject* obj, const char* name, TScriptValues& out, const TMessageSink& report) {
  out = {};
  if (obj == Py_None) return;
  auto wrongType = [&](PyObject* o) {
    out = {};
    report(TMessage{"Script_ErrValueType", {name, Py_TYPE(o)->tp_name, kArrayTypeName}, {}});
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
      report(TMessage{"Script_ErrValueTypeAtIndex", {name, std::to_string(i), Py_TYPE(items[i])->tp_name, kFloatTypeName}, {}});
  }
  if (out.BadIndexes.size() > kMaxElementReports)
    report(TMessage{"Script_ErrMoreValues", {name, std::to_string(out.BadIndexes.size() - kMaxElementReports)}, {}});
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
    __slots__ = ("path_list", "path", "modules", "folder", "channel")

def begin_run(folder, channel, signum):
    state = RunState()
    state.path_list = _sys.path
    state.path = list(_sys.path)
    state.modules = set(_sys.modules)
    state.folder = _os.path.abspath(folder)
    state.channel = channel
    # Modules beside the script can be imported, but never in place of standard ones.
    _sys.path.insert(_standard_library_end(_sys.path), folder)
    _importlib.invalidate_caches()
    _sys.stdout = _sys.stderr = channel
    if signum:
        _signal.signal(signum, _signal.default_int_handler)
    return state

def end_run(state):
    # Whatever a thread the script left behind writes goes to the channel, which drops it.
    _sys.stdout = _sys.stderr = state.channel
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


// ===========================================================================
// the interpreter's thread
// ===========================================================================

// What a script's run goes through on the interpreter's thread.
enum class TPhase {
  Waiting,    // behind another run
  Queued,     // next, the interpreter was free
  Preparing,  // variables and path being set up: an interrupt now keeps the script from starting
  Executing,  // the script's code runs: an interrupt is a signal to the interpreter's thread
  Finishing,  // results being read: too late for an interrupt
  Done,
};

}  // namespace

struct TScriptRun::TData {
  std::string FileName;
  std::string Text;
  std::optional<std::string> Param;

  std::mutex Mutex;
  std::condition_variable Changed;
  TPhase Phase = TPhase::Queued;
  bool InterruptAsked = false;
  bool Abandoned = false;
  std::string Output;
  // Filled on the interpreter's thread; read once Done.
  std::vector<TMessage> Messages;
  TScriptOutcome Outcome;
  bool Formatted = false;

  // The interpreter's thread moves on; false when an interrupt came first.
  bool Enter(TPhase phase) {
    std::lock_guard<std::mutex> lock(Mutex);
    if (phase == TPhase::Executing && InterruptAsked) return false;
    Phase = phase;
    return true;
  }
  void Finish() {
    {
      std::lock_guard<std::mutex> lock(Mutex);
      if (Abandoned) {
        Messages.clear();
        Outcome = {};
      }
      Phase = TPhase::Done;
    }
    Changed.notify_all();
  }
};

namespace {

// The Python objects of the runs: made once on the interpreter's thread and
// never freed, as the interpreter is not.
struct TPython {
  py::object MainDict, VariableClass, Channel, BeginRun, EndRun;
};
TPython* g_python = nullptr;
// The run whose output the channel collects; read and set under the interpreter's lock.
TScriptRun::TData* g_current = nullptr;

void CollectOutput(py::bytes text) {
  TScriptRun::TData* run = g_current;
  if (!run) return;  // a thread a script left behind
  const std::string_view s(text);
  std::lock_guard<std::mutex> lock(run->Mutex);
  if (!run->Abandoned) run->Output.append(s);
}

py::object Variable(py::dict main, const char* name, const py::object& variableClass) {
  if (main.contains(name) && py::isinstance(main[name], variableClass)) return main[name];
  py::object v = variableClass();
  main[name] = v;
  return v;
}

void ResetResultVariables(TPython& python) {
  py::dict main = python.MainDict;
  for (const char* v : {"ValuesX", "ValuesY"}) Variable(main, v, python.VariableClass).attr("Value") = py::none();
}

void ReadResult(TPython& python, const char* variable, const char* name, TScriptValues& out,
                const TMessageSink& report) {
  try {
    py::dict main = python.MainDict;
    py::object var = main.contains(variable) ? py::object(main[variable]) : py::none();
    // A script that assigned the variable itself rather than its Value is understood too.
    py::object value = py::hasattr(var, "Value") ? var.attr("Value") : var;
    ConvertValue(value.ptr(), name, out, report);
  } catch (py::error_already_set& e) {
    out = {};
    report(TMessage{nullptr, {}, Traceback(e)});
  }
}

// Takes in an interrupt that came too late for the script, so that no later
// Python code gets it: a system call makes a signal already sent to this
// thread arrive, and the check runs its handler.
void DrainInterrupt() {
  sigset_t pending;
  sigpending(&pending);
  if (PyErr_CheckSignals() != 0) PyErr_Clear();
}

void RunScriptText(TScriptRun::TData& run, TPython& python, const TMessageSink& report) {
  py::dict main = python.MainDict;
  py::object state;
  try {
    if (run.Param) Variable(main, "Param", python.VariableClass).attr("Value") = py::str(*run.Param);
    ResetResultVariables(python);
    main["__file__"] = run.FileName;
    state = python.BeginRun(std::filesystem::path(run.FileName).parent_path().string(), python.Channel,
                            kInterruptSignal);
  } catch (py::error_already_set& e) {
    report(TMessage{nullptr, {}, Traceback(e)});
    return;
  }
  bool ok = false;
  DrainInterrupt();
  if (run.Enter(TPhase::Executing)) {
    try {
      py::object code = py::module_::import("builtins").attr("compile")(py::bytes(run.Text), run.FileName, "exec", 0, true);
      PyObject* result = PyEval_EvalCode(code.ptr(), main.ptr(), main.ptr());
      if (!result) throw py::error_already_set();
      Py_DECREF(result);
      ok = true;
    } catch (py::error_already_set& e) {
      // The error is taken out of the interpreter; an interrupt still on its way must not cut the traceback.
      run.Enter(TPhase::Finishing);
      DrainInterrupt();
      ok = IsNormalExit(e);
      if (!ok) report(TMessage{nullptr, {}, Traceback(e)});
    }
  }
  run.Enter(TPhase::Finishing);
  DrainInterrupt();
  try {
    python.EndRun(state);
  } catch (py::error_already_set& e) {
    report(TMessage{nullptr, {}, Traceback(e)});
  }
  if (!ok) return;
  {
    std::lock_guard<std::mutex> lock(run.Mutex);
    if (run.Abandoned) return;
  }
  ReadResult(python, "ValuesX", "X", run.Outcome.X, report);
  ReadResult(python, "ValuesY", "Y", run.Outcome.Y, report);
  run.Outcome.Ok = true;
}

void ExecuteRun(TScriptRun::TData& run) {
  {
    std::lock_guard<std::mutex> lock(run.Mutex);
    if (run.Phase == TPhase::Done) return;  // dropped before its turn
    run.Phase = TPhase::Preparing;
  }
  g_current = &run;
  RunScriptText(run, *g_python, [&run](TMessage m) { run.Messages.push_back(std::move(m)); });
  g_current = nullptr;
  run.Finish();
}

// The interpreter's own thread. It starts CPython, so CPython takes it for its
// main thread: signal handlers run only there, and a signal is what brings a
// sleeping or reading script back. It then serves the queue until the process
// ends, holding the interpreter's lock only while it works.
class TInterpreter {
public:
  // Started by the first call; never ended. Throws when CPython could not start.
  static TInterpreter& Get() {
    static TInterpreter* instance = new TInterpreter();
    if (!instance->m_error.empty()) throw std::runtime_error(instance->m_error);
    return *instance;
  }

  // Queues work to run with the interpreter's lock held; `queued` is told,
  // before, whether other work is in front of it.
  void Post(std::function<void()> work, const std::function<void(bool behind)>& queued = {}) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (queued) queued(m_busy || !m_jobs.empty());
      m_jobs.push_back(std::move(work));
    }
    m_wake.notify_one();
  }

  // Runs work and waits for it; its exception comes back as a runtime_error.
  void Call(const std::function<void()>& work) {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::string error;
    Post([&] {
      try {
        work();
      } catch (const std::exception& e) {
        error = e.what();
        if (error.empty()) error = "Python error";
      } catch (...) {
        error = "Python error";
      }
      std::lock_guard<std::mutex> lock(mutex);
      finished = true;
      done.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return finished; });
    if (!error.empty()) throw std::runtime_error(error);
  }

  // Interrupts what the interpreter's thread runs now.
  void Signal() {
    // A script may have put the signal back to its default, which would end the process.
    struct sigaction current {};
    if (sigaction(kInterruptSignal, nullptr, &current) != 0 || current.sa_handler == SIG_DFL ||
        current.sa_handler == SIG_IGN)
      return;
    pthread_kill(m_handle, kInterruptSignal);
  }

private:
  TInterpreter() : m_thread([this] { Main(); }) {
    m_thread.detach();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait(lock, [this] { return m_started; });
  }

  void Main() {
    m_handle = pthread_self();
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, kInterruptSignal);
    pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
    std::string error;
    try {
      py::initialize_interpreter(false, 0, nullptr, false);
      SetUp();
    } catch (const std::exception& e) {
      error = *e.what() ? e.what() : "The Python interpreter cannot start.";
    }
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_error = error;
      m_started = true;
    }
    m_wake.notify_all();
    if (!error.empty()) return;
    PyThreadState* state = PyEval_SaveThread();
    for (;;) {
      std::function<void()> work;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return !m_jobs.empty(); });
        work = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
      }
      PyEval_RestoreThread(state);
      work();
      work = nullptr;
      state = PyEval_SaveThread();
      std::lock_guard<std::mutex> lock(m_mutex);
      m_busy = false;
    }
  }

  static void SetUp() {
    auto* python = new TPython;
    python->MainDict = py::module_::import("__main__").attr("__dict__");
    py::dict ns;
    ns["__builtins__"] = py::module_::import("builtins");
    ns["__name__"] = "curvella";
    py::exec(kSetupCode, ns);
    python->VariableClass = ns["ScriptVariable"];
    python->BeginRun = ns["begin_run"];
    python->EndRun = ns["end_run"];
    python->Channel = ns["OutputChannel"](py::cpp_function(&CollectOutput));
    // Outside a run the channel drops what it gets: the process's own streams are the program's.
    py::module_ sys = py::module_::import("sys");
    sys.attr("stdout") = python->Channel;
    sys.attr("stderr") = python->Channel;
    py::dict main = python->MainDict;
    for (const char* v : {"ValuesX", "ValuesY", "Param"}) main[v] = python->VariableClass();
    py::module_ signal = py::module_::import("signal");
    signal.attr("signal")(kInterruptSignal, signal.attr("default_int_handler"));
    g_python = python;
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_jobs;
  bool m_busy = false;
  bool m_started = false;
  std::string m_error;
  pthread_t m_handle{};
  std::thread m_thread;
};

}  // namespace

// ===========================================================================
// a run, as the caller sees it
// ===========================================================================

TScriptRun::TScriptRun(std::shared_ptr<TData> data) : m_data(std::move(data)) {}

TScriptRun::~TScriptRun() {
  if (State() != TState::Done) Abandon();
}

TScriptRun::TState TScriptRun::State() const {
  std::lock_guard<std::mutex> lock(m_data->Mutex);
  switch (m_data->Phase) {
    case TPhase::Waiting: return TState::Waiting;
    case TPhase::Done: return TState::Done;
    default: return TState::Running;
  }
}

bool TScriptRun::WaitDone(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(m_data->Mutex);
  return m_data->Changed.wait_for(lock, timeout, [this] { return m_data->Phase == TPhase::Done; });
}

std::string TScriptRun::TakeOutput() {
  std::lock_guard<std::mutex> lock(m_data->Mutex);
  std::string out;
  out.swap(m_data->Output);
  return out;
}

void TScriptRun::Interrupt() {
  TData& d = *m_data;
  {
    std::lock_guard<std::mutex> lock(d.Mutex);
    d.InterruptAsked = true;
    switch (d.Phase) {
      case TPhase::Waiting:
      case TPhase::Queued:
        d.Phase = TPhase::Done;  // it never starts
        break;
      case TPhase::Executing:
        // Under the run's lock: the thread cannot have gone on to other work.
        TInterpreter::Get().Signal();
        return;
      default: return;
    }
  }
  d.Changed.notify_all();
}

void TScriptRun::Abandon() {
  TData& d = *m_data;
  {
    std::lock_guard<std::mutex> lock(d.Mutex);
    d.Abandoned = true;
    d.Output.clear();
    if (d.Phase != TPhase::Waiting && d.Phase != TPhase::Queued) return;
    d.Phase = TPhase::Done;
  }
  d.Changed.notify_all();
}

TScriptOutcome& TScriptRun::Outcome() {
  TData& d = *m_data;
  std::lock_guard<std::mutex> lock(d.Mutex);
  // Formatted here, on the caller's thread.
  if (d.Phase == TPhase::Done && !d.Formatted) {
    d.Formatted = true;
    for (const TMessage& m : d.Messages) d.Outcome.Errors.push_back(m.Format());
  }
  return d.Outcome;
}

// ===========================================================================
// the host
// ===========================================================================

TPyScriptHost::TPyScriptHost() { TInterpreter::Get(); }

TPyScriptHost::~TPyScriptHost() = default;

void TPyScriptHost::SetOutput(std::function<void(std::string_view)> sink) { m_sink = std::move(sink); }

std::unique_ptr<TScriptRun> TPyScriptHost::Start(const std::string& fileName, const std::optional<std::string>& param) {
  auto data = std::make_shared<TScriptRun::TData>();
  data->FileName = fileName;
  data->Param = param;
  try {
    // Read here: the message of a failure is in the program's language.
    data->Text = ReadWholeFile(fileName, TPipeUse::Refuse);
  } catch (const std::exception& e) {
    data->Messages.push_back(TMessage{nullptr, {}, e.what()});
    data->Phase = TPhase::Done;
    return std::make_unique<TScriptRun>(std::move(data));
  }
  TInterpreter::Get().Post([data] { ExecuteRun(*data); },
                           [&data](bool behind) { data->Phase = behind ? TPhase::Waiting : TPhase::Queued; });
  return std::make_unique<TScriptRun>(std::move(data));
}

void TPyScriptHost::PassOutput(TScriptRun& run) {
  const std::string text = run.TakeOutput();
  if (!text.empty() && m_sink) m_sink(text);
}

bool TPyScriptHost::ExecuteText(const std::string& code) {
  std::string error;
  TInterpreter::Get().Call([&] {
    try {
      py::exec(code, g_python->MainDict);
    } catch (py::error_already_set& e) {
      error = Traceback(e);
    }
  });
  if (error.empty()) return true;
  if (OnError) OnError(error);
  return false;
}

TScriptValues TPyScriptHost::Result(const char* variable, const char* name) {
  TScriptValues out;
  std::vector<TMessage> messages;
  TInterpreter::Get().Call([&] {
    ReadResult(*g_python, variable, name, out, [&](TMessage m) { messages.push_back(std::move(m)); });
  });
  if (OnError)
    for (const TMessage& m : messages) OnError(m.Format());
  return out;
}

void TPyScriptHost::ResetResults() {
  TInterpreter::Get().Call([] { ResetResultVariables(*g_python); });
}

}  // namespace curvella
