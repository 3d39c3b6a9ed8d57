#pragma once
// Drawing helpers shared by the painters, and the painters themselves: one per family of things, each
// drawing one frame rectangle of a picture.
#include "Manifest.h"

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb parseColour(const std::string& text, Rgb fallback);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double amount); // towards white
Rgb darker(Rgb c, double amount);  // towards black
Rgb hueColour(uint32_t seed, double saturation = 0.55, double value = 0.85);
uint32_t stableHash(const std::string& text);

extern const Rgb kInk; // outlines
extern const Rgb kWhite;
extern const Rgb kSkin;
extern const Rgb kNeutral; // what tinted things are painted in

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);
// Fills the current path, then outlines it (line width scaled to the thing's size).
void fillOutline(cairo_t* cr, Rgb fill, double lineWidth, Rgb outline = kInk, double alpha = 1.0);
void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);

// Text centred on (cx, cy), shrunk to fit maxWidth x maxHeight, with a contrasting outline when
// `outline` is set.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, double maxWidth, double maxHeight,
              Rgb fill, bool bold = true, const Rgb* outline = nullptr);
// Text with its left edge at x and baseline-centred at cy.
void drawTextLeft(cairo_t* cr, const std::string& text, double x, double cy, double maxWidth,
                  double maxHeight, Rgb fill, bool bold = true);

// What a painter gets: the cairo context moved to the frame's top-left corner and clipped to it.
struct FrameContext {
    cairo_t* cr;
    double w, h;
    const FrameJob& frame;
    const Style& style;
    Rgb base;    // the style's colour, or one derived from the sprite name
    Rgb accent;  // the style's accent, or a darker base
    double line; // outline width suited to the frame's size

    // 0 for the first frame of the frameset, growing by one per frame: for things that move.
    int step() const { return frame.index; }
    bool animated() const { return frame.count > 1; }
    // The text the style asks for, with "{frameset}" replaced.
    std::string text() const;
    bool framesetIs(const char* name) const { return frame.frameset == name; }
    bool framesetStarts(const char* prefix) const { return frame.frameset.rfind(prefix, 0) == 0; }
    // The first digit run in the sprite name, or `fallback`.
    int spriteNumber(int fallback = 1) const;
};

using Painter = void (*)(const FrameContext&);

// The painter of a family, or nullptr for a family nobody draws.
Painter findPainter(const std::string& family);

// Draws one frame with its painter. With `marks` (a debugging aid) the sprite's short name and, in
// animated framesets, the frame number are painted over it, so that animation and frameset changes can
// be followed in play.
void paintFrame(cairo_t* cr, const FrameJob& frame, const std::vector<unsigned char>& cells, bool marks);

// The cell looks of the picture being painted (backgrounds only; empty otherwise).
const std::vector<unsigned char>& currentCells();

// Painters by family (PaintPeople.cpp, PaintWard.cpp, PaintScreens.cpp).
void paintNothing(const FrameContext&);
void paintThing(const FrameContext&);
void paintPatient(const FrameContext&);
void paintPatientSkin(const FrameContext&);
void paintArm(const FrameContext&);
void paintArmSkin(const FrameContext&);
void paintHead(const FrameContext&);
void paintDoctor(const FrameContext&);
void paintDoctorHand(const FrameContext&);
void paintShoes(const FrameContext&);
void paintStethoscope(const FrameContext&);
void paintPerson(const FrameContext&);
void paintAnimal(const FrameContext&);
void paintBed(const FrameContext&);
void paintPillow(const FrameContext&);
void paintBlanket(const FrameContext&);
void paintBlanketSkin(const FrameContext&);
void paintRail(const FrameContext&);
void paintGlow(const FrameContext&);
void paintLamp(const FrameContext&);
void paintFurniture(const FrameContext&);
void paintItem(const FrameContext&);
void paintGerm(const FrameContext&);
void paintParticle(const FrameContext&);
void paintDna(const FrameContext&);
void paintMeter(const FrameContext&);
void paintGauge(const FrameContext&);
void paintGaugeFill(const FrameContext&);
void paintCursor(const FrameContext&);
void paintButton(const FrameContext&);
void paintCheckbox(const FrameContext&);
void paintSlider(const FrameContext&);
void paintKnob(const FrameContext&);
void paintCloseBox(const FrameContext&);
void paintPanel(const FrameContext&);
void paintSign(const FrameContext&);
void paintCaption(const FrameContext&);
void paintIcon(const FrameContext&);
void paintShopRow(const FrameContext&);
void paintStar(const FrameContext&);
void paintHearts(const FrameContext&);
void paintDial(const FrameContext&);
void paintPointer(const FrameContext&);
void paintArrow(const FrameContext&);
void paintMapThing(const FrameContext&);
// The four ward buildings and the plane's smoke of the world map (PaintWorldMap.cpp), by shape; false
// for another shape.
bool paintMapClinic(const FrameContext& c);
void paintScreen(const FrameContext&);
void paintLoading(const FrameContext&);
void paintLogoScreen(const FrameContext&);
void paintTile(const FrameContext&);
void paintBackground(const FrameContext&);

// Backgrounds of the screens that are not rooms (PaintScreens.cpp): the world map's sea and islands, and
// sky and hills behind a menu.
void drawLandscape(cairo_t* cr, double w, double h, uint32_t seed);
void drawScenery(cairo_t* cr, double w, double h, Rgb tone);

} // namespace datagen
