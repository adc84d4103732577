#pragma once
// A go-between on a display number of its own that passes a program's X
// connections on to a real server and counts the requests the program
// sends (each connection's opening counts as one, the first of all being
// request 0). At a chosen request it either cuts every connection and stops
// listening, as a server that ends would be seen, or holds them (passes
// nothing on either way) until released: a moment of the program's start
// fixed by what it has asked of the display, not by the clock.
#include <atomic>
#include <string>
#include <thread>

class XGoBetween {
 public:
  XGoBetween() = default;
  XGoBetween(const XGoBetween&) = delete;
  XGoBetween& operator=(const XGoBetween&) = delete;
  ~XGoBetween();

  // Listens on a free display number, passing on to the server at
  // `serverDisplay` (":N"); false when it cannot.
  bool Start(const std::string& serverDisplay);
  // ":M", for the program's DISPLAY.
  const std::string& Display() const { return display_; }
  // What happens at request `n` (set before the program connects).
  void CutAt(long n);
  void HoldAt(long n);
  // Whether the hold point was reached: the program waits on the display.
  bool Holding() const { return holding_; }
  // Whether the cut came.
  bool Cut() const { return cut_; }
  void Release();
  // Requests counted so far.
  long Requests() const { return requests_; }

 private:
  void Run();
  int Connect();

  std::string display_, serverPath_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::thread thread_;
  std::atomic<bool> stop_{false}, holding_{false}, cut_{false}, released_{false};
  std::atomic<long> requests_{0};
  long cutAt_ = -1, holdAt_ = -1;
};
