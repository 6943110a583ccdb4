// The start-up dialog on FLTK. GLFW is started first, only to list the video modes, and
// stopped once the viewer has chosen, before the demo window opens. The window keeps the
// toolkit's default icon: there is no executable to take an icon from on this platform.
#include "launcher/startup_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Menu_Item.H>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/warning.h"
#include "launcher/dialog_layout.h"
#include "launcher/dialog_picture.h"
#include "launcher/mode_list.h"
#include "launcher/scale_choices.h"
#include "platform/video_modes.h"

namespace {

constexpr int dialogWidth = 464;
constexpr int dialogHeight = 600;
constexpr const char* caption = "Vorlund - Quillstart";

// The picture fills the window behind the widgets. The checkboxes draw no background of
// their own, so every redraw paints the picture first and then every widget over it.
//
// Enter starts the demo whatever has the focus, as Escape (the toolkit's own) quits:
// every widget here leaves Enter to its window, which would otherwise move the focus on.
// An open mode list keeps Enter for itself, to pick the entry.
class PictureWindow : public Fl_Double_Window {
 public:
  PictureWindow(int x, int y, Fl_Image& picture)
      : Fl_Double_Window(x, y, dialogWidth, dialogHeight, caption), picture_(picture) {}

  void startOnEnter(Fl_Button* button) { enterButton_ = button; }

  int handle(int event) override {
    if (event == FL_KEYBOARD && enterButton_ != nullptr &&
        (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      enterButton_->do_callback();
      return 1;
    }
    return Fl_Double_Window::handle(event);
  }

 protected:
  void draw() override {
    picture_.draw(0, 0, w(), h(), 0, 0);
    for (int i = 0; i < children(); ++i) draw_child(*child(i));
  }

 private:
  Fl_Image& picture_;
  Fl_Button* enterButton_ = nullptr;
};

Fl_Button* makeButton(const char* label, Fl_Color colour) {
  auto* button = new Fl_Button(0, 0, 0, 0, label);
  button->color(colour);
  button->selection_color(colour);
  return button;
}

Fl_Check_Button* makeCheckbox(const char* label) {
  auto* box = new Fl_Check_Button(0, 0, 0, 0, label);
  box->value(1);
  box->color(FL_BLACK);
  box->labelcolor(FL_WHITE);
  box->box(FL_NO_BOX);  // the picture shows through
  return box;
}

void place(Fl_Widget& widget, const DialogRect& r) { widget.resize(r.x, r.y, r.width, r.height); }

// Room inside a row for the caption of its list ("Cut", "Scale"), left of the list.
constexpr int captionWidth = 46;

Fl_Box* makeCaption(const char* text) {
  auto* caption = new Fl_Box(0, 0, 0, 0, text);
  caption->box(FL_NO_BOX);  // the picture shows through
  caption->labelcolor(FL_WHITE);
  caption->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  return caption;
}

Fl_Choice* makeList(Fl_Menu_Item* items, int chosen) {
  auto* list = new Fl_Choice(0, 0, 0, 0);
  list->menu(items);
  list->value(chosen);
  list->textcolor(FL_BLACK);
  list->color(FL_WHITE);
  return list;
}

// A row of the layout with its caption on the left and its list in the rest.
void placeCaptioned(Fl_Widget& caption, Fl_Widget& list, const DialogRect& row) {
  place(caption, {row.x, row.y, captionWidth, row.height});
  place(list, {row.x + captionWidth, row.y, row.width - captionWidth, row.height});
}

// Every way out closes the window, which ends the event loop.
void onDemo(Fl_Widget* widget, void* result) {
  *static_cast<bool*>(result) = true;
  widget->window()->hide();
}

void onQuit(Fl_Widget* widget, void* result) {
  *static_cast<bool*>(result) = false;
  widget->window()->hide();
}

void onClose(Fl_Widget* window, void* result) {
  *static_cast<bool*>(result) = false;
  window->hide();
}

struct ModeListing {
  ~ModeListing() { endVideoModeListing(); }
};

}  // namespace

bool runStartupDialog(DemoSettings& settings, TrackCut& chosenCut) {
  bool result = false;

  std::vector<VideoMode> modes;
  std::string reason;
  if (!beginVideoModeListing(modes, reason)) {
    warn("no video modes to offer (%s)", reason.c_str());
    return false;
  }
  const ModeListing listing;

  RgbPicture picture;
  if (!loadDialogPicture(picture)) {
    warn("the dialog picture is missing or cannot be decoded");
    return false;
  }

  // Owned here because the list shows them in place.
  const std::vector<std::string> entries = modeListEntries(modes);
  std::vector<Fl_Menu_Item> items(entries.size() + 1, Fl_Menu_Item{});  // a zero item ends the menu
  for (std::size_t i = 0; i < entries.size(); ++i) items[i].text = entries[i].c_str();
  std::vector<Fl_Menu_Item> cutItems(trackCutNames.size() + 1, Fl_Menu_Item{});
  const std::vector<std::string> cutNames(trackCutNames.begin(), trackCutNames.end());
  for (std::size_t i = 0; i < cutNames.size(); ++i) cutItems[i].text = cutNames[i].c_str();
  std::vector<Fl_Menu_Item> scaleItems(std::size(scaleChoices) + 1, Fl_Menu_Item{});
  for (std::size_t i = 0; i < std::size(scaleChoices); ++i) scaleItems[i].text = scaleChoices[i].text;

  {
    Fl_RGB_Image image(picture.pixels.data(), picture.width, picture.height, 3);
    int screenX = 0;
    int screenY = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    Fl::screen_xywh(screenX, screenY, screenWidth, screenHeight, 0);
    PictureWindow window(screenX + std::max(0, (screenWidth - dialogWidth) / 2),
                         screenY + std::max(0, (screenHeight - dialogHeight) / 2), image);
    window.size_range(dialogWidth, dialogHeight, dialogWidth, dialogHeight);  // not resizable
    window.callback(onClose, &result);

    auto* quit = makeButton("Quit", fl_rgb_color(255, 0, 0));
    quit->callback(onQuit, &result);
    auto* demo = makeButton("Demo!", fl_rgb_color(0, 128, 0));
    demo->callback(onDemo, &result);
    auto* fullscreen = makeCheckbox("Fullscreen");
    auto* loop = makeCheckbox("Loop");
    auto* resolution = makeList(items.data(), 0);
    auto* cutCaption = makeCaption("Cut");
    auto* cut = makeList(cutItems.data(), static_cast<int>(TrackCut::Original));
    auto* scaleCaption = makeCaption("Scale");
    auto* scale = makeList(scaleItems.data(), 0);  // 100 %: the window's size
    window.end();

    const DialogLayout layout = startupDialogLayout(dialogWidth, dialogHeight);
    place(*loop, layout.loop);
    place(*fullscreen, layout.fullscreen);
    place(*resolution, layout.resolution);
    placeCaptioned(*cutCaption, *cut, layout.cut);
    placeCaptioned(*scaleCaption, *scale, layout.scale);
    place(*demo, layout.demo);
    place(*quit, layout.quit);
    // Tab walks the children in their order: make it the order on screen, top to bottom.
    for (Fl_Widget* widget : {static_cast<Fl_Widget*>(loop), static_cast<Fl_Widget*>(fullscreen),
                              static_cast<Fl_Widget*>(resolution), static_cast<Fl_Widget*>(cut),
                              static_cast<Fl_Widget*>(scale), static_cast<Fl_Widget*>(demo),
                              static_cast<Fl_Widget*>(quit)}) {
      window.remove(widget);
      window.add(widget);
    }
    window.startOnEnter(demo);

    demo->take_focus();
    window.show();
    Fl::run();

    const VideoMode& chosen = modeForEntry(modes, resolution->value());
    settings.loop = loop->value() != 0;
    settings.fullscreen = fullscreen->value() != 0;
    settings.width = chosen.width;
    settings.height = chosen.height;
    settings.refreshRate = chosen.refreshRate;
    chosenCut = static_cast<TrackCut>(cut->value());
    settings.renderScale = scaleForEntry(scale->value());
    endVideoModeListing();
  }
  Fl::flush();  // the dialog leaves the screen before the demo window opens
  return result;
}
