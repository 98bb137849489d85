// The modal message box.
#include "message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Scroll.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "box_icon.h"
#include "box_layout.h"
#include "button_sets.h"
#include "corvane/stop_signals.h"
#include "dialog_hints.h"
#include "key_position.h"
#include "message_text.h"
#include "window_names.h"

namespace corvane::graphical {
namespace {

// The answer, written on the display's thread and read on the program's,
// both under the display thread's lock.
constexpr int kNoAnswer = 0;

// Shared by the waiting program and the box, so either may go first. An empty code means still
// waiting; a stored kNoAnswer is an answer and ends the wait.
struct Answer {
  std::optional<int> code;
};

class BoxWindow final : public Fl_Double_Window {
 public:
  BoxWindow(DisplayThread* display, std::shared_ptr<Answer> answer, const std::string& text, const std::string& title,
            ButtonSet set, Icon icon)
      : Fl_Double_Window(1, 1), display_(display), answer_(std::move(answer)), set_(std::move(set)) {
    const DisplayFacts& facts = display->facts();
    const BoxLayout layout(facts.scale);
    copy_label(title.c_str());
    const int count = static_cast<int>(set_.buttons.size());
    const TextArea area = AddText(layout, facts, text);
    new BoxIcon(layout.margin, layout.margin, layout.icon_size, icon);  // the window owns its children
    const int text_right = layout.text_left + area.width + layout.margin;
    const int width = std::max({layout.min_width, text_right, layout.ButtonRowWidth(count) + 2 * layout.margin});
    // One margin above the content, two between it and the buttons, one below. With a margin of
    // 10, an icon of 32, text of 50 and buttons of 24, that is 10 + 50 + 20 + 24 + 10 = 114.
    const int height = layout.margin + std::max(layout.icon_size, area.height) + 2 * layout.margin +
                       layout.button_height + layout.margin;
    size(width, height);
    for (int index = 0; index < count; ++index) {
      const Button& button = set_.buttons[static_cast<std::size_t>(index)];
      auto* widget = new Fl_Button(layout.ButtonLeft(width, count, index), layout.ButtonTop(height),
                                   layout.button_width, layout.button_height);
      widget->copy_label(std::string(button.label).c_str());
      widget->labelsize(layout.text_font_size);
      // The answer code itself travels in the callback's pointer argument, and Pressed turns it
      // back into a number; nothing is allocated.
      widget->callback(Pressed, reinterpret_cast<void*>(static_cast<std::intptr_t>(button.answer)));
      buttons_.push_back(widget);
    }
    end();
    set_modal();
    callback(Dismissed);
    // Centred, but never off the top or left edge: a box 400 wide sits at 760 on a screen of 1920,
    // and at 0 rather than -50 on one of 300.
    position(std::max(0, (facts.width - w()) / 2), std::max(0, (facts.height - h()) / 2));
    WatchStopSignals();
  }

  void Open() {
    show();
    NameShownWindow(this);
    if (const Window id = fl_xid(this)) MarkAsDialog(fl_display, id, display_->console_window());
    buttons_.front()->take_focus();
  }

  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      if (Fl_Widget* pressed = ButtonForKey()) {
        // The callback may answer and close the box. The deletion is put off, so returning through
        // this object still works.
        pressed->do_callback();
        return 1;
      }
      if (scroll_ != nullptr && ScrollByKey()) return 1;
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  struct TextArea {
    int width;
    int height;
  };

  // The text gets what the screen leaves beside the icon, and above the
  // buttons; taller than that, it scrolls.
  TextArea AddText(const BoxLayout& layout, const DisplayFacts& facts, const std::string& text) {
    const int most_width = facts.width - 2 * layout.screen_margin - layout.text_left - layout.margin;
    // The four margins are those of the window's height in the constructor, so a scrolling text
    // fills the screen up to screen_margin above and below. On a tiny screen this can turn
    // negative, hence the lower bounds below.
    const int most_height = facts.height - 2 * layout.screen_margin - 4 * layout.margin - layout.button_height;
    const int width = std::max(layout.Scaled(40), std::min(layout.text_max_width, most_width));
    const int room = std::max(layout.Scaled(20), most_height);
    constexpr int kScrollbarWidth = 16;
    Fl::scrollbar_size(layout.Scaled(kScrollbarWidth));
    auto* message = new MessageText(layout.text_left, layout.margin, text, width, FL_HELVETICA, layout.text_font_size);
    if (message->h() <= room) return {message->w(), message->h()};
    // Deleting a widget also takes it out of its parent, so the first attempt leaves no child
    // behind.
    delete message;
    scroll_ = new Fl_Scroll(layout.text_left, layout.margin, width, room);
    scroll_->type(Fl_Scroll::VERTICAL_ALWAYS);
    scroll_->box(FL_NO_BOX);
    // The scrollbar takes its share of the width, so the text is wrapped again, narrower, and may
    // come out taller than first measured. The scroll group is the current one until its end(),
    // which makes the text its child.
    message = new MessageText(layout.text_left, layout.margin, text, width - Fl::scrollbar_size(), FL_HELVETICA,
                              layout.text_font_size);
    scroll_->end();
    scroll_->resizable(nullptr);
    text_height_ = message->h();
    return {width, room};
  }

  // Enter presses the focused button, a hot letter its button: the letter
  // the key gives, or the Latin letter at the key's place on the keyboard.
  Fl_Widget* ButtonForKey() const {
    const int key = Fl::event_key();
    if (key == FL_Enter || key == FL_KP_Enter) {
      Fl_Widget* focused = Fl::focus();
      const bool ours = std::find(buttons_.begin(), buttons_.end(), focused) != buttons_.end();
      return ours ? focused : buttons_.front();
    }
    if (Fl::event_state(FL_CTRL | FL_META) != 0) return nullptr;
    if (key >= 'a' && key <= 'z') {
      if (Fl_Widget* button = ButtonWithHotLetter(static_cast<char>(key))) return button;
    }
    if (fl_xevent != nullptr && fl_xevent->type == KeyPress) {
      if (const char letter = LatinLetterAt(fl_display, fl_xevent->xkey.keycode)) return ButtonWithHotLetter(letter);
    }
    return nullptr;
  }

  Fl_Widget* ButtonWithHotLetter(char letter) const {
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
      if (HotLetter(set_.buttons[index]) == letter) return buttons_[index];
    }
    return nullptr;
  }

  bool ScrollByKey() {
    // A page keeps a scrollbar's width of the old text in view. With a view of 400, a bar of 16
    // and text of 1000, Page Down goes from 0 to 384, then to 600, the end, instead of 768.
    const int page = scroll_->h() - Fl::scrollbar_size();
    const int end = std::max(0, text_height_ - scroll_->h());
    int to = scroll_->yposition();
    switch (Fl::event_key()) {
      case FL_Page_Up:
        to -= page;
        break;
      case FL_Page_Down:
        to += page;
        break;
      case FL_Home:
        to = 0;
        break;
      case FL_End:
        to = end;
        break;
      default:
        return false;
    }
    scroll_->scroll_to(0, std::clamp(to, 0, end));
    return true;
  }

  // A stop signal ends the wait with no answer, and the runtime takes over.
  void WatchStopSignals() {
    stop_fd_ = StopSignalDescriptor();
    if (stop_fd_ >= 0) Fl::add_fd(stop_fd_, FL_READ, StopCame, this);
  }
  static void StopCame(int, void* box) { static_cast<BoxWindow*>(box)->Answered(kNoAnswer); }

  void Answered(int code) {
    // Unwatched first, so that a later stop signal cannot call back into a deleted box.
    if (stop_fd_ >= 0) Fl::remove_fd(stop_fd_);
    stop_fd_ = -1;
    display_->Notify([&] { answer_->code = code; });
    hide();
    // Deleted only when the toolkit's loop next comes round, because a callback of this window or
    // its button is usually still running.
    Fl::delete_widget(this);
  }
  static void Pressed(Fl_Widget* button, void* answer) {
    static_cast<BoxWindow*>(button->window())->Answered(static_cast<int>(reinterpret_cast<std::intptr_t>(answer)));
  }
  // Esc, or the window manager's close button.
  static void Dismissed(Fl_Widget* window, void*) {
    auto* box = static_cast<BoxWindow*>(window);
    // A set without a dismiss answer ignores the request, and the box stays until a button or a
    // stop signal ends it.
    if (box->set_.dismiss_answer) box->Answered(*box->set_.dismiss_answer);
  }

  DisplayThread* display_;
  std::shared_ptr<Answer> answer_;
  ButtonSet set_;
  Fl_Scroll* scroll_ = nullptr;      // owned by the window; only for a text taller than the screen allows
  int text_height_ = 0;              // of the text in it
  std::vector<Fl_Button*> buttons_;  // owned by the window, as its children
  int stop_fd_ = -1;                 // watched while the box waits
};

}  // namespace

// Must not be called on the display's thread: it would wait for a task that only that thread can
// run.
int RunMessageBox(DisplayThread* display, const std::string& text, const std::string& title, int buttons, int style) {
  auto answer = std::make_shared<Answer>();
  // Everything is captured by value, since the wait can end with the display lost while the task
  // or the box still exists.
  display->Post([=] {
    display->StartToolkit();
    (new BoxWindow(display, answer, text, title, ButtonSetOf(buttons), IconOf(style)))->Open();
  });
  // The one place where the program waits on the display: for the answer.
  if (!display->WaitUntil([&] { return answer->code.has_value(); })) return kNoAnswer;
  return *answer->code;
}

}  // namespace corvane::graphical
