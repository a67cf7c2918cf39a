#pragma once
// The order in which the runs of a batch see one another's additions to the
// shared reference tables. The runs go on side by side, but a run that does
// not find a name or a code in a table waits, before it adds the name or
// tells it missing, until every boring before it has ended. The tables it
// then reads are as they would be had the borings been converted one at a
// time in their order, so a new name gets the same code however many borings
// are converted at once. A found entry needs no wait: entries are only ever
// added, and one found keeps its code.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace mobu {

// The borings of a batch, in their order, as they end.
class BoringOrder {
 public:
  explicit BoringOrder(std::size_t borings) : ended_(borings, false) {}

  void End(std::size_t index) {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      ended_[index] = true;
      while (first_open_ < ended_.size() && ended_[first_open_]) ++first_open_;
    }
    changed_.notify_all();
  }
  bool AllEndedBefore(std::size_t index) {
    std::lock_guard<std::mutex> hold(mutex_);
    return first_open_ >= index;
  }
  void AwaitAllEndedBefore(std::size_t index) {
    std::unique_lock<std::mutex> hold(mutex_);
    changed_.wait(hold, [&] { return first_open_ >= index; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> ended_;
  std::size_t first_open_ = 0;
};

// What a run holds that another run may need (its destination folder): let
// go while the run waits for its turn, since the runs it waits for, or
// another program, may be waiting for it; taken back after the wait.
class HeldAcrossTurn {
 public:
  virtual ~HeldAcrossTurn() = default;
  virtual void LetGo() = 0;
  // Throws when it cannot be had again as it was let go.
  virtual void TakeBack() = 0;
};

// One run's place in that order, ended when the run gives it up, whatever
// ended the run, so that the runs after it never wait for it in vain.
class TableTurn {
 public:
  TableTurn(BoringOrder& order, std::size_t index) : order_(order), index_(index) {}
  ~TableTurn() { order_.End(index_); }
  TableTurn(const TableTurn&) = delete;
  TableTurn& operator=(const TableTurn&) = delete;

  // Whether every boring before this one has ended: once so, always so.
  bool Reached() const { return order_.AllEndedBefore(index_); }
  // Waits for the turn, holding nothing meanwhile.
  void Await() const {
    if (Reached()) return;
    if (held_) held_->LetGo();
    order_.AwaitAllEndedBefore(index_);
    if (held_) held_->TakeBack();
  }
  // What the run holds from now on (nothing: no longer); told by the run,
  // which sees its turn as const.
  void Holding(HeldAcrossTurn* held) const { held_ = held; }

 private:
  BoringOrder& order_;
  std::size_t index_;
  mutable HeldAcrossTurn* held_ = nullptr;
};

// Whether a lookup in a shared table sees the tables as the borings before
// this one leave them: taken before the lookup, since one of them may end
// during it.
inline bool InTurn(const TableTurn* turn) { return !turn || turn->Reached(); }

}  // namespace mobu
