// The message box's text: its lines, each wrapped at blanks to a width,
// drawn as they are (no character of the text is a markup or a shortcut).
#ifndef CORVANE_GRAPHICAL_MESSAGE_TEXT_H_
#define CORVANE_GRAPHICAL_MESSAGE_TEXT_H_

#include <FL/Fl_Widget.H>

#include <string>
#include <vector>

namespace corvane::graphical {

class MessageText final : public Fl_Widget {
 public:
  // "\n" separates the text's lines. Sizes itself to the wrapped text.
  MessageText(int x, int y, const std::string& text, int max_width, Fl_Font font, Fl_Fontsize font_size);

 protected:
  void draw() override;

 private:
  std::vector<std::string> lines_;
  Fl_Font font_;
  Fl_Fontsize size_;
};

}  // namespace corvane::graphical

#endif  // CORVANE_GRAPHICAL_MESSAGE_TEXT_H_
