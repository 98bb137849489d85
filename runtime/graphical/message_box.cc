// The modal message box.
#include "message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "box_icon.h"
#include "box_layout.h"
#include "button_sets.h"
#include "corvane/stop_signals.h"
#include "display.h"
#include "message_text.h"

namespace corvane::graphical {
namespace {

using namespace box_layout;

class BoxWindow final : public Fl_Double_Window {
 public:
  BoxWindow(const std::string& text, const std::string& title, ButtonSet set, Icon icon)
      : Fl_Double_Window(kMinWidth, kMinWidth), set_(std::move(set)) {
    copy_label(title.c_str());
    new BoxIcon(kMargin, kMargin, kIconSize, icon);  // the window owns its children
    auto* message = new MessageText(kTextLeft, kMargin, text, kTextMaxWidth, FL_HELVETICA, kTextFontSize);
    const int count = static_cast<int>(set_.buttons.size());
    const int width = std::max({kMinWidth, kTextLeft + message->w() + kMargin, ButtonRowWidth(count) + 2 * kMargin});
    const int height = kMargin + std::max(kIconSize, message->h()) + 2 * kMargin + kButtonHeight + kMargin;
    size(width, height);
    for (int index = 0; index < count; ++index) {
      const Button& button = set_.buttons[static_cast<std::size_t>(index)];
      auto* widget = new Fl_Button(ButtonLeft(width, count, index), ButtonTop(height), kButtonWidth, kButtonHeight);
      widget->copy_label(std::string(button.label).c_str());
      widget->callback(Pressed, reinterpret_cast<void*>(static_cast<std::intptr_t>(button.answer)));
      buttons_.push_back(widget);
    }
    end();
    set_modal();
    callback(Dismissed);
  }

  std::optional<int> answer() const { return answer_; }

  void Open() {
    int desktop_width = 0;
    int desktop_height = 0;
    DesktopSize(&desktop_width, &desktop_height);
    position((desktop_width - w()) / 2, (desktop_height - h()) / 2);
    show();
    buttons_.front()->take_focus();
  }

  int handle(int event) override {
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) &&
        (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      Fl_Widget* focused = Fl::focus();
      const bool ours = std::find(buttons_.begin(), buttons_.end(), focused) != buttons_.end();
      (ours ? focused : buttons_.front())->do_callback();
      return 1;
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  static void Pressed(Fl_Widget* button, void* answer) {
    static_cast<BoxWindow*>(button->window())->answer_ =
        static_cast<int>(reinterpret_cast<std::intptr_t>(answer));
  }
  // Esc, or the window manager's close button.
  static void Dismissed(Fl_Widget* window, void*) {
    auto* box = static_cast<BoxWindow*>(window);
    if (box->set_.dismiss_answer) box->answer_ = box->set_.dismiss_answer;
  }

  ButtonSet set_;
  std::vector<Fl_Button*> buttons_;  // owned by the window, as its children
  std::optional<int> answer_;
};

}  // namespace

int RunMessageBox(const std::string& text, const std::string& title, int buttons, int style) {
  if (DisplayLost()) return 0;
  const auto box = std::make_unique<BoxWindow>(text, title, ButtonSetOf(buttons), IconOf(style));
  box->Open();
  bool stopped = false;
  const int stop_fd = StopSignalDescriptor();
  if (stop_fd >= 0) {
    Fl::add_fd(stop_fd, FL_READ, [](int, void* flag) { *static_cast<bool*>(flag) = true; }, &stopped);
  }
  // The wait is woken by every event; the bound only rechecks the display.
  while (!box->answer() && !DisplayLost() && !stopped) Fl::wait(0.5);
  if (stop_fd >= 0) Fl::remove_fd(stop_fd);
  if (DisplayLost()) return 0;
  box->hide();
  Fl::check();
  return stopped ? 0 : *box->answer();
}

}  // namespace corvane::graphical
