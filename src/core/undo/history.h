// The program-wide undo history: a bounded list of commands and a position in
// it. It knows nothing of graphs; commands record just enough state to reverse
// their change.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace curvella {

class TKavUndoCommand {
public:
  explicit TKavUndoCommand(std::string title) : m_title(std::move(title)) {}
  virtual ~TKavUndoCommand() = default;
  TKavUndoCommand(const TKavUndoCommand&) = delete;
  TKavUndoCommand& operator=(const TKavUndoCommand&) = delete;

  const std::string& Title() const { return m_title; }
  void SetTitle(std::string title) { m_title = std::move(title); }

  // Most commands only exchange recorded and live state: one Swap both undoes and redoes.
  virtual void Swap() {}
  virtual void Undo() { Swap(); }
  virtual void Redo() { Swap(); }

private:
  std::string m_title;
};

class TKavCommandGroup : public TKavUndoCommand {
public:
  using TKavUndoCommand::TKavUndoCommand;
  ~TKavCommandGroup() override;
  void Add(std::unique_ptr<TKavUndoCommand> command) { m_commands.push_back(std::move(command)); }
  size_t Count() const { return m_commands.size(); }
  TKavUndoCommand* At(size_t i) const { return m_commands[i].get(); }
  void Undo() override;
  void Redo() override;

private:
  std::vector<std::unique_ptr<TKavUndoCommand>> m_commands;
};

class TKavHistory {
public:
  using TChangedEvent = std::function<void(TKavHistory&, TKavUndoCommand* undo, TKavUndoCommand* redo)>;
  using TCommandEvent = std::function<void(TKavHistory&, TKavUndoCommand&)>;

  bool Enabled = true;
  TChangedEvent OnChanged;
  TCommandEvent OnUndone;
  TCommandEvent OnRedone;
  // After a command is recorded, undone or redone (not after Clear): what the
  // history belongs to has changed and is unsaved.
  std::function<void(TKavHistory&)> OnStateChanged;

  // Takes ownership in every case, also when disabled (the command is then dropped).
  void Append(std::unique_ptr<TKavUndoCommand> command);
  void Undo();
  void Redo();
  void Clear();
  void BeginGroup(std::string title);
  void EndGroup();
  bool IsGrouping() const { return m_group != nullptr; }

  TKavUndoCommand* UndoCommand() const;
  TKavUndoCommand* RedoCommand() const;
  int Position() const { return m_position; }
  size_t Count() const { return m_commands.size(); }
  TKavUndoCommand* At(size_t i) const { return m_commands[i].get(); }
  // The list never holds more than Limit() - 1 commands.
  int Limit() const { return m_limit; }
  void SetLimit(int limit) { m_limit = limit < 2 ? 2 : limit; }

private:
  void Changed();
  void StateChanged() {
    if (OnStateChanged) OnStateChanged(*this);
  }

  std::vector<std::unique_ptr<TKavUndoCommand>> m_commands;
  std::unique_ptr<TKavCommandGroup> m_group;
  int m_position = -1;
  int m_limit = 100;
};

// Opens a group only when a change touches more than one object, and always
// closes what it opened, also when the change throws.
class TUndoGroupScope {
public:
  TUndoGroupScope(TKavHistory* history, bool open, const std::string& title);
  ~TUndoGroupScope();
  TUndoGroupScope(const TUndoGroupScope&) = delete;
  TUndoGroupScope& operator=(const TUndoGroupScope&) = delete;

private:
  TKavHistory* m_history;
};

}  // namespace curvella
