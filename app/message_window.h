#pragma once
// A window whose messages go to an object: the window procedure finds the
// object it was created for and hands it every message, and forgets it when
// the window is gone.
#include <windows.h>

#include <string>

namespace mobu {

class MessageWindow {
 public:
  HWND hwnd() const { return hwnd_; }

 protected:
  MessageWindow() = default;
  virtual ~MessageWindow() = default;
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  // The window class's procedure. CreateWindowExW gets the object as its
  // last argument, as a MessageWindow* (`Creator()`).
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void* Creator() { return static_cast<MessageWindow*>(this); }
  virtual LRESULT OnMessage(UINT message, WPARAM wparam, LPARAM lparam) = 0;

  HWND hwnd_ = nullptr;
};

// The text of a window or a control.
std::wstring WindowText(HWND hwnd);

}  // namespace mobu
