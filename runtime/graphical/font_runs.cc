// Text in as many fonts as it needs.
#include "font_runs.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <string>

#include "font_match.h"

namespace corvane::graphical {
namespace {

// The characters of the font that draws a face of the toolkit's table,
// whose name is a style letter and the family; remembered, as the toolkit
// keeps its fonts.
const FcCharSet* CharactersOf(Fl_Font face) {
  static std::map<Fl_Font, FcCharSet*> known;
  if (const auto found = known.find(face); found != known.end()) return found->second;
  const char* name = Fl::get_font(face);
  FcCharSet* characters = nullptr;
  if (name != nullptr && name[0] != '\0') {
    if (FcPattern* match = MatchFont(FcNameParse(reinterpret_cast<const FcChar8*>(name + 1)))) {
      FcCharSet* has = nullptr;
      if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch) characters = FcCharSetCopy(has);
      FcPatternDestroy(match);
    }
  }
  known[face] = characters;
  return characters;
}

bool FaceHas(Fl_Font face, char32_t character) {
  const FcCharSet* characters = CharactersOf(face);
  return characters != nullptr && FcCharSetHasChar(characters, character);
}

// The family of the installed font that fontconfig finds best for this
// character, or "" when none has it.
std::string FamilyHaving(char32_t character) {
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, character);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcCharSetDestroy(wanted);
  FcPattern* match = MatchFont(pattern);
  if (match == nullptr) return "";
  std::string family;
  FcCharSet* has = nullptr;
  FcChar8* name = nullptr;
  if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, character) &&
      FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
    family = reinterpret_cast<const char*>(name);
  }
  FcPatternDestroy(match);
  return family;
}

// The toolkit's face for a family, added to its table once: the table
// names a face by a style letter (a blank for the regular one) and the family.
Fl_Font FaceOf(const std::string& family) {
  static std::map<std::string, Fl_Font> faces;
  static std::map<std::string, std::string> names;  // the table keeps the pointer
  if (const auto found = faces.find(family); found != faces.end()) return found->second;
  static Fl_Font next = FL_FREE_FONT;
  const Fl_Font face = next;
  next = static_cast<Fl_Font>(next + 1);
  names[family] = " " + family;
  Fl::set_font(face, names[family].c_str());
  faces[family] = face;
  return face;
}

// The face that draws this character at the current size: the current one
// where it can, else the fallback, remembered for each base face.
Fl_Font FaceFor(char32_t character) {
  const Fl_Font base = fl_font();
  if (character < 0x80 || FaceHas(base, character)) return base;
  static std::map<std::pair<Fl_Font, char32_t>, Fl_Font> chosen;
  const auto key = std::make_pair(base, character);
  if (const auto found = chosen.find(key); found != chosen.end()) return found->second;
  const std::string family = FamilyHaving(character);
  const Fl_Font face = family.empty() ? base : FaceOf(family);
  chosen[key] = face;
  return face;
}

// Calls run(text, face) for each run of characters that one face draws.
template <class Run>
void ForEachRun(std::string_view text, Run run) {
  const Fl_Font base = fl_font();
  const Fl_Fontsize size = fl_size();
  std::size_t start = 0;
  Fl_Font face = base;
  for (std::size_t at = 0; at < text.size();) {
    int length = 0;
    const char32_t character = fl_utf8decode(text.data() + at, text.data() + text.size(), &length);
    const Fl_Font wanted = FaceFor(character);
    if (wanted != face && at > start) {
      run(text.substr(start, at - start), face, size);
      fl_font(base, size);
      start = at;
    }
    face = wanted;
    at += static_cast<std::size_t>(length > 0 ? length : 1);
  }
  if (start < text.size()) run(text.substr(start), face, size);
  fl_font(base, size);
}

}  // namespace

double TextWidth(std::string_view text) {
  double width = 0;
  ForEachRun(text, [&](std::string_view run, Fl_Font face, Fl_Fontsize size) {
    fl_font(face, size);
    width += fl_width(run.data(), static_cast<int>(run.size()));
  });
  return width;
}

void DrawText(std::string_view text, int x, int baseline) {
  double left = x;
  ForEachRun(text, [&](std::string_view run, Fl_Font face, Fl_Fontsize size) {
    fl_font(face, size);
    fl_draw(run.data(), static_cast<int>(run.size()), static_cast<int>(left), baseline);
    left += fl_width(run.data(), static_cast<int>(run.size()));
  });
}

}  // namespace corvane::graphical
