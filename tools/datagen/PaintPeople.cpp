// Painters of figures: patients (bodies, skin overlays, pyjama arms, heads), the doctor with hands,
// shoes and stethoscope, other people and animals. A patient's body, skin overlay and arm share one
// geometry (computed from the frame size and the frameset), so the separate pictures line up when the
// game draws them over each other at one position.
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace datagen {

namespace {

// Selects the vertical proportions in bodyGeometry. Walking and Standing share one set there; only
// Walking adds the leg swing and, in armShape, the sideways arm wave.
enum class Pose { Sitting, Lying, Walking, Standing };

// Matching is by whole name except for the EXITING prefix, and any name not listed becomes
// Sitting. So ILL1 lies while ILL1WAITING sits.
Pose poseOf(const FrameContext& c) {
    const std::string& f = c.frame.frameset;
    if (f == "LYING" || f == "DRINKING" || f == "ILL1" || f == "GIVEMONEY" || f == "ILIKEYOU")
        return Pose::Lying;
    if (f == "RUNNING" || f.rfind("EXITING", 0) == 0) return Pose::Walking;
    if (f == "WAITING" || f == "MATCH" || f == "SMUTNO") return Pose::Standing;
    return Pose::Sitting;
}

// Full torso width as a share of the frame width; bodyGeometry halves it and may cap it. An
// unknown or empty build gets 0.54.
double buildWidth(const std::string& build) {
    if (build == "bigman" || build == "bigwoman") return 0.66;
    if (build == "child") return 0.44;
    if (build == "woman" || build == "female") return 0.48;
    return 0.54;
}

// Where the parts of a patient lie inside its frame.
struct BodyGeometry {
    double cx;    // centre line
    double neckY; // bottom of the head area
    // torsoHalf is half the torso's width and also the unit from which legs, sleeves, hands and
    // neck are sized, so changing it rescales the whole figure.
    double torsoTop, torsoBottom, torsoHalf;
    double legBottom; // 0 when the legs are hidden (lying under the blanket)
    // Centres of the hands; index 0 is on the left of the picture and 1 on the right.
    double handY, handX[2];
    double legSwing; // walking: -1..1
};

// The result depends only on the frame size, build, frameset, frame index and frame count.
// Painters of separate layers must be given the same values for all of these, or their parts drift
// apart.
BodyGeometry bodyGeometry(const FrameContext& c) {
    BodyGeometry g{};
    const double scale = c.style.build == "child" ? 0.85 : 1.0;
    g.cx = c.w / 2;
    g.neckY = c.h * (c.style.build == "child" ? 0.43 : 0.4);
    g.torsoTop = g.neckY + c.h * 0.02;
    // The torso takes the smaller of a width share and a height share, so a wide frame does not
    // give a squat giant. For the default build, 100 by 100 gives min(27, 22) = 22, while 60 by
    // 100 gives min(16.2, 22) = 16.2. The child scale lowers only the height limit.
    g.torsoHalf = std::min(c.w * buildWidth(c.style.build) / 2, c.h * 0.22 * scale);
    const Pose pose = poseOf(c);
    switch (pose) {
    case Pose::Lying:
        g.torsoBottom = c.h * 0.92;
        // Zero makes drawLegs return at once, so a lying patient has no legs or shoes.
        g.legBottom = 0;
        g.handY = c.h * 0.62;
        break;
    case Pose::Sitting:
        g.torsoBottom = c.h * 0.68;
        g.legBottom = c.h * 0.97;
        g.handY = c.h * 0.62;
        break;
    default:
        g.torsoBottom = c.h * 0.66;
        g.legBottom = c.h * 0.98;
        g.handY = c.h * 0.6;
        break;
    }
    // Half the sleeve's thickness, at least 2 pixels. drawLeftSleeve and armShape repeat this
    // formula, so change all three together or the hands leave the ends of their sleeves. With
    // torsoHalf 22, arm is 7.04 and each hand centre lies about 26.2 from the centre line.
    const double arm = std::max(2.0, g.torsoHalf * 0.32);
    g.handX[0] = g.cx - g.torsoHalf - arm * 0.6;
    g.handX[1] = g.cx + g.torsoHalf + arm * 0.6;
    // The swing repeats every four frames: 1, -1, 0.5, -0.5. In other poses, or with a single
    // frame, it keeps the zero set by the initialiser and the legs stay level.
    if (pose == Pose::Walking && c.frame.count > 1)
        g.legSwing = (c.frame.index % 2 == 0 ? 1 : -1) * (c.frame.index % 4 < 2 ? 1 : 0.5);
    return g;
}

// Used for the hand itself and for the point where the left sleeve stops, so the two always match.
// The minimum of 2 pixels keeps hands visible in tiny frames.
double handRadius(const BodyGeometry& g) {
    return std::max(2.0, g.torsoHalf * 0.22);
}

// Leaves a closed path for the caller to fill or clip. The shrink argument pulls in the sides
// only; top and bottom edges stay where they are.
void torsoPath(cairo_t* cr, const BodyGeometry& g, double shrink = 0) {
    const double half = g.torsoHalf - shrink;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, g.cx - half * 0.85, g.torsoTop);
    cairo_line_to(cr, g.cx + half * 0.85, g.torsoTop);
    cairo_curve_to(cr, g.cx + half * 1.05, g.torsoTop, g.cx + half, g.torsoBottom * 0.7 + g.torsoTop * 0.3,
                   g.cx + half * 0.95, g.torsoBottom);
    cairo_line_to(cr, g.cx - half * 0.95, g.torsoBottom);
    cairo_curve_to(cr, g.cx - half, g.torsoBottom * 0.7 + g.torsoTop * 0.3, g.cx - half * 1.05, g.torsoTop,
                   g.cx - half * 0.85, g.torsoTop);
    cairo_close_path(cr);
}

// Must run before the torso is painted, because the tops of the legs rely on being covered by it.
void drawLegs(const FrameContext& c, const BodyGeometry& g, Rgb trousers, Rgb shoes) {
    if (g.legBottom <= 0) return;
    cairo_t* cr = c.cr;
    const double legW = g.torsoHalf * 0.7;
    for (int side = 0; side < 2; ++side) {
        const double dir = side == 0 ? -1 : 1;
        // The sign of dir makes one leg longer while the other gets shorter. In a frame 100 high a
        // walking leg measures 98 - 66 = 32, so a legSwing of 1 moves the left foot up by 3.84 and
        // the right foot down by 3.84.
        const double swing = g.legSwing * dir * (g.legBottom - g.torsoBottom) * 0.12;
        const double x = g.cx + dir * g.torsoHalf * 0.45;
        // Starting 2 pixels above the torso's lower edge leaves no gap between trousers and torso.
        const double top = g.torsoBottom - 2;
        const double bottom = g.legBottom - legW * 0.45 + swing;
        // The lower limit of 2 keeps the rectangle's height positive when the frame is very small.
        roundedRect(cr, x - legW / 2, top, legW, std::max(2.0, bottom - top), legW * 0.3);
        fillOutline(cr, trousers, c.line);
        ellipsePath(cr, x + dir * legW * 0.1, bottom, legW * 0.62, legW * 0.38);
        fillOutline(cr, shoes, c.line);
    }
}

// The left sleeve, hanging at the side; the right arm is a picture of its own (the pyjama arm) so that
// it can wave, and the hands are left to the skin overlays.
void drawLeftSleeve(const FrameContext& c, const BodyGeometry& g, Rgb cloth) {
    cairo_t* cr = c.cr;
    const double arm = std::max(2.0, g.torsoHalf * 0.32);
    cairo_move_to(cr, g.cx - (g.torsoHalf - arm * 0.3), g.torsoTop + arm * 0.6);
    // The sleeve stops 1.2 hand radii above the hand's centre, and the hand drawn by
    // paintPatientSkin reaches 1.1 radii up, so the two nearly meet once the outline is added.
    cairo_line_to(cr, g.handX[0], g.handY - handRadius(g) * 1.2);
    // The outline is made by stroking one path twice: first in ink, wider by one line width on
    // each side, then in cloth colour on top. The first stroke must preserve the path, or the
    // second would have nothing to draw. The other arms and the doctor's legs use the same method.
    cairo_set_line_width(cr, arm * 2 + c.line * 2);
    setColour(cr, kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, arm * 2);
    setColour(cr, cloth);
    cairo_stroke(cr);
}

void drawStripes(const FrameContext& c, const BodyGeometry& g, Rgb stripe) {
    cairo_t* cr = c.cr;
    // A cairo clip can only be narrowed until the state is restored, so without this save and the
    // matching restore everything painted afterwards would be cut to the torso.
    cairo_save(cr);
    // Shrinking by the line width keeps the stripes off the inked sides. The clip call also
    // consumes this path, so the stripes start from an empty one.
    torsoPath(cr, g, c.line);
    cairo_clip(cr);
    setColour(cr, stripe, 0.55);
    cairo_set_line_width(cr, std::max(1.0, g.torsoHalf * 0.12));
    // Stripes are counted from the left edge and not from the centre: offsets of -1, -0.6, -0.2,
    // 0.2 and so on, in torso half-widths.
    for (double x = g.cx - g.torsoHalf; x < g.cx + g.torsoHalf; x += g.torsoHalf * 0.4) {
        cairo_move_to(cr, x, g.torsoTop);
        cairo_line_to(cr, x, g.torsoBottom);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace

// A patient's body: street clothes in the patient's own colour, or light pyjamas for the bed colour.
void paintPatient(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const BodyGeometry g = bodyGeometry(c);
    // paintArm makes the same choice between neutral and base colour. Keep them alike, or the
    // right sleeve will not match the rest of the garment.
    const Rgb cloth = c.style.tinted ? kNeutral : c.base;
    const Rgb trousers = c.style.tinted ? Rgb{0.82, 0.82, 0.84} : c.accent;
    // Painted from back to front: legs, sleeve, then torso, which hides the tops of the legs and
    // the inner end of the sleeve.
    drawLegs(c, g, trousers, Rgb{0.3, 0.22, 0.18});
    drawLeftSleeve(c, g, cloth);
    torsoPath(cr, g);
    fillOutline(cr, cloth, c.line);
    if (c.style.tinted) {
        drawStripes(c, g, Rgb{0.6, 0.6, 0.65});
    } else {
        // Buttons down the front, so street clothes read as a jacket.
        for (int i = 1; i <= 3; ++i) {
            // Dividing by 4.5 puts the buttons at about 22, 44 and 67 percent of the torso's
            // height, clear of the collar and the hem.
            ellipsePath(cr, g.cx, g.torsoTop + (g.torsoBottom - g.torsoTop) * i / 4.5, c.line * 1.2,
                        c.line * 1.2);
            fillOutline(cr, c.accent, 0);
        }
    }
}

// The skin parts of a patient's body (neck and left hand), never tinted.
void paintPatientSkin(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const BodyGeometry g = bodyGeometry(c);
    const double neck = g.torsoHalf * 0.35;
    // The neck begins 0.8 neck units above neckY and ends 0.4 units plus a line width below it.
    // With a torsoHalf of 22 and a height of 100 it ends over 3 pixels below neckY, past the
    // torso's top edge at 2, so no gap shows.
    roundedRect(cr, g.cx - neck, g.neckY - neck * 0.8, neck * 2, neck * 1.2 + c.line, neck * 0.4);
    fillOutline(cr, kSkin, c.line);
    ellipsePath(cr, g.handX[0], g.handY, handRadius(g), handRadius(g) * 1.1);
    fillOutline(cr, kSkin, c.line);
}

namespace {

// The right arm: hanging, raised to call or to wave a heart, held out with money, or lifting a cup.
struct ArmShape {
    // Shoulder and hand are the centre points of the two ends; width is the full thickness of the
    // sleeve, not half of it as in bodyGeometry.
    double shoulderX, shoulderY, handX, handY, width;
};

// Both paintArm and paintArmSkin take their positions from here, so a gesture changed in this one
// place moves the sleeve, the hand and whatever it holds together. A frameset without a gesture of
// its own leaves the arm hanging, mirrored to the left one.
ArmShape armShape(const FrameContext& c) {
    const BodyGeometry g = bodyGeometry(c);
    const std::string& f = c.frame.frameset;
    ArmShape a{};
    a.width = std::max(2.0, g.torsoHalf * 0.32) * 2;
    a.shoulderX = g.cx + g.torsoHalf * 0.8;
    a.shoulderY = g.torsoTop + a.width * 0.3;
    a.handX = g.handX[1];
    a.handY = g.handY;
    // Odd frames move the hand outwards and even frames inwards by a fifth of the torso's
    // half-width. A frameset with one frame gets no offset.
    const double wave = c.frame.count > 1 ? (c.frame.index % 2 ? 1.0 : -1.0) * g.torsoHalf * 0.2 : 0;
    if (f == "ILL1" || f == "ILIKEYOU") { // the hand up beside the head, seen over the bed's head board
        a.handX = g.cx + g.torsoHalf * 1.4 + wave;
        a.handY = g.neckY - g.torsoHalf * 1.15;
    } else if (f == "GIVEMONEY") {
        a.handX = g.cx + g.torsoHalf * 0.3;
        a.handY = g.torsoTop + (g.torsoBottom - g.torsoTop) * 0.3;
    } else if (f == "DRINKING") {
        a.handX = g.cx + g.torsoHalf * 0.15;
        // Odd frames lift the hand by 0.15 torso half-widths, a small sip. The cup is placed
        // relative to the hand, so it rises too.
        a.handY = g.neckY - (c.frame.index % 2) * g.torsoHalf * 0.15;
    } else if (poseOf(c) == Pose::Walking) {
        a.handX += wave;
    }
    return a;
}

} // namespace

void paintArm(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const ArmShape a = armShape(c);
    // Smaller than the hand radius in paintArmSkin (0.36 of the width), so the hand circle
    // overlaps the cuff and hides the sleeve's blunt end.
    const double r = a.width * 0.3;
    cairo_move_to(cr, a.shoulderX, a.shoulderY);
    // Moves the end point back from the hand towards the shoulder by r. With a shoulder at y 46, a
    // hand straight below at y 86 and r 4.2, the sleeve ends at 86 - 40 * 4.2 / 40 = 81.8. The
    // lower limit of 1 on the distance prevents a division by zero when the two points coincide.
    cairo_line_to(cr,
                  a.handX + (a.shoulderX - a.handX) * r /
                                std::max(1.0, std::hypot(a.shoulderX - a.handX, a.shoulderY - a.handY)),
                  a.handY + (a.shoulderY - a.handY) * r /
                                std::max(1.0, std::hypot(a.shoulderX - a.handX, a.shoulderY - a.handY)));
    cairo_set_line_width(cr, a.width + 2 * c.line);
    setColour(cr, kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, a.width);
    setColour(cr, c.style.tinted ? kNeutral : c.base);
    cairo_stroke(cr);
}

void paintArmSkin(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const ArmShape a = armShape(c);
    const double r = a.width * 0.36;
    const std::string& f = c.frame.frameset;
    if (f == "DRINKING") { // a tall cup with a straw, held up beside the face
        // The straw is drawn before the cup so the cup covers its lower end: it starts at 3.8 r
        // above the hand and the cup's rim is at 4.0 r. The hand comes after both and so appears
        // to grip the cup.
        cairo_move_to(cr, a.handX + r * 1.6, a.handY - r * 3.8);
        cairo_line_to(cr, a.handX + r * 0.4, a.handY - r * 5.6);
        cairo_set_line_width(cr, std::max(1.0, r * 0.4));
        setColour(cr, Rgb{0.95, 0.3, 0.4});
        cairo_stroke(cr);
        roundedRect(cr, a.handX - r * 0.2, a.handY - r * 4.0, r * 3.4, r * 4.4, 2);
        fillOutline(cr, Rgb{0.55, 0.8, 1.0}, c.line);
        roundedRect(cr, a.handX + r * 0.2, a.handY - r * 3.6, r * 0.7, r * 3.4, 1);
        fillOutline(cr, kWhite, 0, kInk, 0.6);
    }
    ellipsePath(cr, a.handX, a.handY, r, r);
    fillOutline(cr, kSkin, c.line);
    if (f == "GIVEMONEY") {
        // The coin is painted over the hand. Their centres are about 1.5 r apart and their radii
        // add up to 1.9 r, so they overlap and the coin looks held.
        ellipsePath(cr, a.handX + r * 0.8, a.handY - r * 1.3, r * 0.9, r * 0.9);
        fillOutline(cr, Rgb{1, 0.82, 0.2}, c.line);
        drawText(cr, "$", a.handX + r * 0.8, a.handY - r * 1.3, r * 1.2, r * 1.2, Rgb{0.55, 0.4, 0.05}, true);
    } else if (f == "ILIKEYOU") {
        heartPath(cr, a.handX, a.handY - r * 2.2, r * 2.4);
        fillOutline(cr, Rgb{0.95, 0.25, 0.4}, c.line);
    }
}

namespace {

// A face: eyes and mouth chosen by the mood the frameset names.
void drawFace(const FrameContext& c, double cx, double cy, double r) {
    cairo_t* cr = c.cr;
    const std::string& f = c.frame.frameset;
    // Whole names only. These faces get closed eyes and, if large enough, a "z".
    const bool asleep = f == "ILL3" || f == "LYING" || f == "ILL3WAITING";
    const double eyeY = cy - r * 0.12, eyeDx = r * 0.36, eyeR = std::max(1.0, r * 0.11);
    if (asleep) {
        cairo_set_line_width(cr, std::max(1.0, r * 0.08));
        setColour(cr, kInk);
        // Runs for -1 and then 1 to mirror a part about the centre. The same loop form serves for
        // pairs throughout the painters.
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, cx + s * eyeDx - eyeR * 1.4, eyeY);
            cairo_line_to(cr, cx + s * eyeDx + eyeR * 1.4, eyeY);
        }
        cairo_stroke(cr);
    } else {
        for (int s = -1; s <= 1; s += 2) {
            ellipsePath(cr, cx + s * eyeDx, eyeY, eyeR, eyeR * 1.3);
            fillOutline(cr, kInk, 0);
        }
    }
    // Mouth curvature: +1 a broad smile, -1 a frown.
    double smile = 0.3;
    // The order of the tests matters: ILL2 and ILL2WAITING must be caught before the general ILL
    // prefix, or they would get the mild -0.2 instead of the full frown. Names matching nothing,
    // LYING among them, keep the faint smile of 0.3.
    if (f == "VERYGOOD" || f == "ILIKEYOU" || f == "GIVEMONEY")
        smile = 1;
    else if (f == "GOOD" || f == "FRAMESET1")
        smile = 0.55;
    else if (f == "BAD" || f == "BORED")
        smile = -0.4;
    else if (f == "VERYBAD" || f == "ILL2" || f == "ILL2WAITING")
        smile = -1;
    else if (f.rfind("ILL", 0) == 0)
        smile = -0.2;
    const double mouthY = cy + r * 0.38, mouthW = r * 0.42;
    cairo_set_line_width(cr, std::max(1.0, r * 0.09));
    setColour(cr, kInk);
    // The corners and the middle move in opposite directions, and y grows downwards. With r 20 and
    // smile 1 the corners rise 1.6 and the control points drop 4.4, which bends the mouth into a
    // smile; a negative value flips both.
    cairo_move_to(cr, cx - mouthW, mouthY - smile * r * 0.08);
    cairo_curve_to(cr, cx - mouthW * 0.4, mouthY + smile * r * 0.22, cx + mouthW * 0.4,
                   mouthY + smile * r * 0.22, cx + mouthW, mouthY - smile * r * 0.08);
    cairo_stroke(cr);
    // ILL2WAITING shares the frown but not the tear.
    if (f == "VERYBAD" || f == "ILL2") { // a tear
        ellipsePath(cr, cx + eyeDx, eyeY + r * 0.3, eyeR * 0.8, eyeR * 1.3);
        fillOutline(cr, Rgb{0.4, 0.7, 1}, 0);
    }
    if (f == "ILL1" || f == "ILL1WAITING") { // a thermometer
        cairo_move_to(cr, cx + mouthW * 0.6, mouthY);
        cairo_line_to(cr, cx + r * 1.0, mouthY - r * 0.3);
        cairo_set_line_width(cr, std::max(1.5, r * 0.1));
        setColour(cr, Rgb{0.85, 0.1, 0.1});
        cairo_stroke(cr);
    }
    // The limit applies to the radius passed in. paintHead passes 0.9 of its head radius, so the
    // letter needs a head radius of about 8.9 or more.
    if (asleep && r > 8) drawText(cr, "z", cx + r * 0.9, cy - r * 0.9, r * 0.6, r * 0.6, Rgb{0.2, 0.3, 0.8});
}

// Something that tells patient kinds apart at a glance, chosen by the style's shape.
void drawHeadFeature(const FrameContext& c, double cx, double cy, double r) {
    cairo_t* cr = c.cr;
    // An unknown or empty shape matches no branch and adds nothing. Sizes below are in head radii
    // from the head's centre, so features scale with the head.
    const std::string& s = c.style.shape;
    const Rgb a = c.accent;
    if (s == "ears") { // round animal ears, large enough to tell from hair, with a pale inside
        for (int d = -1; d <= 1; d += 2) {
            ellipsePath(cr, cx + d * r * 0.78, cy - r * 0.82, r * 0.38, r * 0.38);
            fillOutline(cr, a, c.line);
            ellipsePath(cr, cx + d * r * 0.78, cy - r * 0.8, r * 0.18, r * 0.18);
            fillOutline(cr, Rgb{0.95, 0.75, 0.72}, 0);
        }
    } else if (s == "horns") {
        for (int d = -1; d <= 1; d += 2) {
            cairo_move_to(cr, cx + d * r * 0.5, cy - r * 0.7);
            cairo_line_to(cr, cx + d * r * 0.95, cy - r * 1.25);
            cairo_line_to(cr, cx + d * r * 0.75, cy - r * 0.6);
            cairo_close_path(cr);
            fillOutline(cr, Rgb{0.95, 0.92, 0.8}, c.line);
        }
    } else if (s == "spots") {
        for (int i = 0; i < 5; ++i) {
            // Steps of 2.4 radians, about 137.5 degrees, scatter the spots: roughly 0, 138, 275,
            // 53 and 190 degrees. The 0.55 and 0.5 factors keep them on the face.
            const double a0 = i * 2.4;
            ellipsePath(cr, cx + std::cos(a0) * r * 0.55, cy + std::sin(a0) * r * 0.5, r * 0.14, r * 0.14);
            fillOutline(cr, a, 0);
        }
    } else if (s == "hat") {
        // The crown spans 1.35 to 0.75 radii above the centre and the brim starts at 0.85, so the
        // brim, drawn second, covers the crown's lower edge.
        roundedRect(cr, cx - r * 0.7, cy - r * 1.35, r * 1.4, r * 0.6, r * 0.1);
        fillOutline(cr, a, c.line);
        roundedRect(cr, cx - r * 1.05, cy - r * 0.85, r * 2.1, r * 0.2, r * 0.1);
        fillOutline(cr, a, c.line);
    } else if (s == "bicorne") {
        cairo_move_to(cr, cx - r * 1.2, cy - r * 0.7);
        cairo_curve_to(cr, cx - r * 0.5, cy - r * 1.7, cx + r * 0.5, cy - r * 1.7, cx + r * 1.2,
                       cy - r * 0.7);
        cairo_close_path(cr);
        fillOutline(cr, Rgb{0.15, 0.15, 0.2}, c.line);
    } else if (s == "quiff") {
        ellipsePath(cr, cx + r * 0.2, cy - r * 0.95, r * 0.75, r * 0.35);
        fillOutline(cr, Rgb{0.1, 0.1, 0.12}, c.line);
    } else if (s == "sideburns") {
        for (int d = -1; d <= 1; d += 2) {
            roundedRect(cr, cx + d * r * 0.85 - r * 0.15, cy - r * 0.3, r * 0.3, r * 0.8, r * 0.1);
            fillOutline(cr, a, 0);
        }
    } else if (s == "bandage") {
        roundedRect(cr, cx - r, cy - r * 0.55, r * 2, r * 0.3, r * 0.1);
        fillOutline(cr, kWhite, c.line);
    } else if (s == "leaf") {
        ellipsePath(cr, cx, cy - r * 1.05, r * 0.35, r * 0.18);
        fillOutline(cr, Rgb{0.3, 0.75, 0.25}, c.line);
    } else if (s == "goggles") {
        for (int d = -1; d <= 1; d += 2) {
            // The rings are stroked and not filled, so the eyes already drawn show through.
            // paintHead puts the eyes about 0.32 r to each side and 0.03 r above the centre, which
            // falls inside these rings.
            ellipsePath(cr, cx + d * r * 0.36, cy - r * 0.12, r * 0.25, r * 0.22);
            cairo_set_line_width(cr, std::max(1.0, r * 0.1));
            setColour(cr, a);
            cairo_stroke(cr);
        }
    } else if (s == "bow") {
        starPath(cr, cx + r * 0.6, cy - r * 0.85, r * 0.35, r * 0.15, 2);
        fillOutline(cr, a, c.line);
    } else if (s == "cap") {
        // With y pointing down, an arc from pi to two pi passes over the top, giving a dome that
        // closing the path cuts off flat.
        cairo_arc(cr, cx, cy - r * 0.35, r * 0.95, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillOutline(cr, a, c.line);
        roundedRect(cr, cx, cy - r * 0.45, r * 1.2, r * 0.2, r * 0.1);
        fillOutline(cr, a, c.line);
    }
}

} // namespace

// A patient's head; in a tall frame (the body's size) it sits in the head area at the top.
void paintHead(const FrameContext& c) {
    cairo_t* cr = c.cr;
    double cx = c.w / 2, cy, r;
    // The proportion alone decides the layout: 100 by 160 counts as tall because 160 is more than
    // 130, and 100 by 120 does not.
    if (c.h > c.w * 1.3) {
        const double area = c.h * (c.style.build == "child" ? 0.34 : 0.3);
        // In a 100 by 160 frame the area is 48, r is min(22.08, 30) = 22.08 and the centre is at
        // 24.92. The head circle thus ends one pixel above the bottom of the area, and a narrow
        // frame limits r by width instead.
        r = std::min(area * 0.46, c.w * 0.3);
        cy = area - r - 1;
    } else {
        r = std::min(c.w, c.h) * 0.36;
        // Slightly below the middle, which leaves more room above for hair and headgear.
        cy = c.h * 0.55;
    }
    // Applied after the centre is fixed, so a child's head shrinks evenly around the same point.
    if (c.style.build == "child") r *= 0.92;
    Rgb skin = kSkin;
    const std::string& f = c.frame.frameset;
    // The ILL framesets get a greenish skin, except the sleeping ILL3 pair, which keeps the normal
    // colour. Only the face changes; the neck and hands come from other painters and stay as they
    // are.
    if (f.rfind("ILL", 0) == 0 && f != "ILL3" && f != "ILL3WAITING")
        skin = mix(kSkin, Rgb{0.6, 0.85, 0.45}, 0.45);
    // Hair behind the face.
    ellipsePath(cr, cx, cy - r * 0.15, r * 1.08, r * 1.0);
    fillOutline(cr, c.base, c.line);
    // The face sits lower than the hair and is smaller, so about 0.32 r of hair remains above it
    // and a thin rim at the sides.
    ellipsePath(cr, cx, cy + r * 0.05, r * 0.9, r * 0.88);
    fillOutline(cr, skin, c.line);
    // Fringe.
    cairo_arc(cr, cx, cy - r * 0.2, r * 0.92, M_PI * 1.08, M_PI * 1.92);
    // Closing the arc draws a straight lower edge about 0.43 r above the centre, higher than the
    // tops of the eyes, so the fringe does not cover them.
    cairo_close_path(cr);
    fillOutline(cr, c.base, 0);
    drawFace(c, cx, cy + r * 0.08, r * 0.9);
    // Last, so that headgear lies over the hair and goggles over the eyes.
    drawHeadFeature(c, cx, cy, r);
}

namespace {

enum class Facing { Down, Up, Left, Right };

// Any frameset not named here faces the viewer, including the BORED ones and VYSETRENI.
Facing facingOf(const std::string& frameset) {
    if (frameset == "UP" || frameset == "OBJEVENISE") return Facing::Up;
    if (frameset == "LEFT") return Facing::Left;
    if (frameset == "RIGHT") return Facing::Right;
    return Facing::Down;
}

// The doctor: head, coat and legs in one picture; the hands are separate pictures except while the
// doctor is bored or examining (the hands are hidden then), when the body draws its own.
struct DoctorGeometry {
    // Index 0 of the foot arrays is the left foot and 1 the right when seen from the front or
    // back. Legs and shoe overlay both read them.
    double cx, headCy, headR, coatTop, coatBottom, coatHalf, legBottom, footY[2], footX[2];
};

// paintDoctor, paintShoes and paintStethoscope all call this, so the overlays fit only if they are
// painted with the same frame size, frameset, frame index and frame count as the doctor.
DoctorGeometry doctorGeometry(const FrameContext& c) {
    DoctorGeometry g{};
    g.cx = c.w / 2;
    g.headR = std::min(c.h * 0.15, c.w * 0.24);
    // The hair rises a tenth of the head above it: it must stay inside the frame.
    g.headCy = g.headR * 1.1 + 1;
    g.coatTop = g.headCy + g.headR * 0.95;
    g.coatBottom = c.h * 0.78;
    g.coatHalf = std::min(c.w * 0.3, c.h * 0.2);
    g.legBottom = c.h - 1;
    const Facing facing = facingOf(c.frame.frameset);
    // Frame 0 is the standing pose, so its feet are level. The BORED and VYSETRENI framesets use
    // their frames for the face or hands and keep the feet still.
    const bool walking = c.frame.count > 1 && c.frame.index > 0 && c.frame.frameset.rfind("BORED", 0) != 0 &&
                         c.frame.frameset != "VYSETRENI";
    const double swing = walking ? (c.frame.index % 2 ? 1.0 : -1.0) * c.h * 0.04 : 0;
    for (int s = 0; s < 2; ++s) {
        const double dir = s == 0 ? -1 : 1;
        if (facing == Facing::Left || facing == Facing::Right) {
            // In side view the feet part along the ground. With a height of 100 the swing is 4, so
            // they stand 6 pixels either side of the centre and change places in the next frame;
            // at frame 0 they coincide.
            g.footX[s] = g.cx + dir * swing * 1.5;
            g.footY[s] = g.legBottom - g.headR * 0.3;
        } else {
            g.footX[s] = g.cx + dir * g.coatHalf * 0.45;
            g.footY[s] = g.legBottom - g.headR * 0.3 - (dir * swing > 0 ? swing : 0);
        }
    }
    return g;
}

Rgb hairOf(const FrameContext& c) {
    return c.style.build == "male" ? Rgb{0.35, 0.22, 0.12} : Rgb{0.85, 0.6, 0.2};
}

// The horizontal position repeats the sleeve ends in paintDoctor; the caller chooses only the
// height.
void drawDoctorHands(const FrameContext& c, const DoctorGeometry& g, double y) {
    for (int s = -1; s <= 1; s += 2) {
        ellipsePath(c.cr, g.cx + s * (g.coatHalf + g.headR * 0.25), y, g.headR * 0.3, g.headR * 0.3);
        fillOutline(c.cr, kSkin, c.line);
    }
}

} // namespace

// Everything is painted from back to front: legs, sleeves, coat, head, then hands and bell. Later
// parts cover the rough ends of earlier ones, so the order must be kept.
void paintDoctor(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const DoctorGeometry g = doctorGeometry(c);
    const Facing facing = facingOf(c.frame.frameset);
    const std::string& f = c.frame.frameset;
    // Legs and shoes (the shoe overlay is drawn over these).
    for (int s = 0; s < 2; ++s) {
        // Starts 2 pixels inside the coat, which is painted later and covers the top of the leg.
        cairo_move_to(cr, g.cx + (s ? 1 : -1) * g.coatHalf * 0.4, g.coatBottom - 2);
        cairo_line_to(cr, g.footX[s], g.footY[s]);
        cairo_set_line_width(cr, g.coatHalf * 0.45 + 2 * c.line);
        setColour(cr, kInk);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, g.coatHalf * 0.45);
        setColour(cr, Rgb{0.25, 0.35, 0.6});
        cairo_stroke(cr);
    }
    // Coat, with sleeves towards where the hands are held.
    const Rgb coat{0.97, 0.98, 1.0};
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, g.cx + s * g.coatHalf * 0.8, g.coatTop + g.headR * 0.3);
        // The cuff is at 0.42 of the height. The bored doctor's own hands are drawn at 0.44, close
        // enough for the circles to cover the sleeve ends.
        cairo_line_to(cr, g.cx + s * (g.coatHalf + g.headR * 0.25), c.h * 0.42);
        cairo_set_line_width(cr, g.headR * 0.55 + 2 * c.line);
        setColour(cr, kInk);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, g.headR * 0.55);
        setColour(cr, coat);
        cairo_stroke(cr);
    }
    roundedRect(cr, g.cx - g.coatHalf, g.coatTop, g.coatHalf * 2, g.coatBottom - g.coatTop,
                g.coatHalf * 0.35);
    fillOutline(cr, coat, c.line);
    if (facing != Facing::Up) { // lapels and a red cross
        cairo_move_to(cr, g.cx, g.coatTop);
        cairo_line_to(cr, g.cx, g.coatBottom);
        setColour(cr, Rgb{0.7, 0.72, 0.78});
        cairo_set_line_width(cr, c.line);
        cairo_stroke(cr);
        const double k = g.coatHalf * 0.22, px = g.cx + g.coatHalf * 0.5, py = g.coatTop + g.coatHalf * 0.5;
        // Both bars go into one path and are filled together; under cairo's default winding rule
        // their overlap is filled as well, so the cross has no hole.
        cairo_rectangle(cr, px - k / 3, py - k, k * 2 / 3, k * 2);
        cairo_rectangle(cr, px - k, py - k / 3, k * 2, k * 2 / 3);
        setColour(cr, Rgb{0.85, 0.1, 0.15});
        cairo_fill(cr);
    }
    // Head.
    const Rgb hair = hairOf(c);
    const double hx = g.cx + (facing == Facing::Left    ? -g.headR * 0.15
                              : facing == Facing::Right ? g.headR * 0.15
                                                        : 0);
    // Painted after the coat and before the head, so the hair falls over the collar but the head
    // circle covers its upper part.
    if (c.style.build != "male" && facing != Facing::Down) { // long hair shows from behind and aside
        roundedRect(cr, hx - g.headR * 0.95, g.headCy, g.headR * 1.9, g.headR * 1.2, g.headR * 0.4);
        fillOutline(cr, hair, c.line);
    }
    ellipsePath(cr, hx, g.headCy, g.headR, g.headR);
    // Seen from behind, the head is just a circle in hair colour, and the fringe, eyes and mouth
    // below are skipped.
    fillOutline(cr, facing == Facing::Up ? hair : kSkin, c.line);
    if (facing != Facing::Up) {
        cairo_arc(cr, hx, g.headCy - g.headR * 0.1, g.headR * 1.0, M_PI * 1.05, M_PI * 1.95);
        cairo_close_path(cr);
        fillOutline(cr, hair, 0);
        const double ex = facing == Facing::Left ? -0.3 : facing == Facing::Right ? 0.3 : 0;
        for (int s = -1; s <= 1; s += 2) {
            // In side view only the eye on the side the doctor looks towards is drawn. Facing left
            // it lands at -0.35 - 0.3 = -0.65 head radii from the head's centre.
            if ((facing == Facing::Left && s > 0) || (facing == Facing::Right && s < 0)) continue;
            ellipsePath(cr, hx + (s * 0.35 + ex) * g.headR, g.headCy + g.headR * 0.1, g.headR * 0.1,
                        g.headR * 0.14);
            fillOutline(cr, kInk, 0);
        }
        // The mouth opens on odd frames of the BORED framesets and smiles on even ones.
        const bool yawning = f.rfind("BORED", 0) == 0 && c.frame.index % 2 == 1;
        if (yawning) {
            ellipsePath(cr, hx + ex * g.headR, g.headCy + g.headR * 0.5, g.headR * 0.18, g.headR * 0.2);
            fillOutline(cr, kInk, 0);
        } else {
            cairo_arc(cr, hx + ex * g.headR, g.headCy + g.headR * 0.3, g.headR * 0.3, M_PI * 0.2, M_PI * 0.8);
            setColour(cr, kInk);
            cairo_set_line_width(cr, std::max(1.0, g.headR * 0.1));
            cairo_stroke(cr);
        }
    }
    // While examining, odd frames lower the hands by 2 pixels, for example from 36 to 38 in a
    // frame 100 high; the bell drawn next keeps its height.
    if (f.rfind("BORED", 0) == 0 || f == "VYSETRENI")
        drawDoctorHands(c, g, f == "VYSETRENI" ? c.h * 0.36 + (c.frame.index % 2) * 2 : c.h * 0.44);
    if (f == "VYSETRENI") { // the stethoscope's bell held out
        ellipsePath(cr, g.cx + g.coatHalf + g.headR * 0.6, c.h * 0.36, g.headR * 0.22, g.headR * 0.22);
        fillOutline(cr, Rgb{0.75, 0.78, 0.85}, c.line);
    }
}

// The doctor's hand: drawn at the point where the game centres a carried item (the hand shares the
// doctor's frame), or filling a small frame of its own.
void paintDoctorHand(const FrameContext& c) {
    const bool left = c.frame.sprite.find("LEFT") != std::string::npos;
    // This tests the ending of the sprite's name, whereas the walk-away test below asks about the
    // frameset; the two can differ. The length check comes first because subtracting 2 from a
    // shorter size would wrap round and make compare throw.
    const bool carrying =
        c.frame.sprite.size() >= 2 && c.frame.sprite.compare(c.frame.sprite.size() - 2, 2, "UP") == 0;
    double x, y, r;
    // Both sides must reach 40 pixels for the fixed hold points to be used; anything smaller is
    // treated as a picture of the hand alone and gets a centred, larger one.
    if (c.w >= 40 && c.h >= 40) {
        // The game's hold points: (58, 30) left and (6, 30) right, swapped to (5, 30) and (54, 30) when
        // the doctor walks away from us (the hand's fourth frameset, "UP").
        const bool away = c.framesetIs("UP");
        x = left ? (away ? 5 : 58) : (away ? 54 : 6);
        // Keeps the hand's centre at least 4 pixels from the right edge: in a frame 50 wide, 58
        // becomes 46.
        x = std::min(x, c.w - 4);
        // A carrying hand is at the height of the hold point, an empty one hangs 12 pixels lower.
        y = carrying ? 30 : 42;
        r = std::min(c.w, c.h) * 0.075;
    } else {
        x = c.w / 2;
        y = c.h / 2;
        r = std::min(c.w, c.h) * 0.35;
    }
    ellipsePath(c.cr, x, y, r, r * (carrying ? 0.85 : 1.1));
    fillOutline(c.cr, kSkin, c.line);
}

// Overlays that follow the doctor's frameset and frame: shoes on the feet, a stethoscope at the neck.
void paintShoes(const FrameContext& c) {
    const DoctorGeometry g = doctorGeometry(c);
    const int level = c.spriteNumber(1);
    // The level is multiplied so that neighbouring levels pass clearly different values to
    // hueColour: 67 for level 1, 134 for level 2.
    const Rgb colour = parseColour(c.style.colour, hueColour(uint32_t(level * 67)));
    for (int s = 0; s < 2; ++s) {
        ellipsePath(c.cr, g.footX[s], g.footY[s], g.coatHalf * 0.38, g.headR * 0.3);
        fillOutline(c.cr, colour, c.line);
        if (level >= 3) { // faster shoes get a stripe
            cairo_move_to(c.cr, g.footX[s] - g.coatHalf * 0.25, g.footY[s]);
            cairo_line_to(c.cr, g.footX[s] + g.coatHalf * 0.25, g.footY[s]);
            setColour(c.cr, kWhite);
            cairo_set_line_width(c.cr, std::max(1.0, g.headR * 0.1));
            cairo_stroke(c.cr);
        }
    }
}

void paintStethoscope(const FrameContext& c) {
    const DoctorGeometry g = doctorGeometry(c);
    // From behind the coat hides the instrument, so nothing is drawn.
    if (facingOf(c.frame.frameset) == Facing::Up) return;
    const int level = c.spriteNumber(1);
    const Rgb colour = parseColour(c.style.colour, hueColour(uint32_t(level * 97 + 200)));
    cairo_t* cr = c.cr;
    cairo_move_to(cr, g.cx - g.coatHalf * 0.5, g.coatTop);
    cairo_curve_to(cr, g.cx - g.coatHalf * 0.5, g.coatTop + g.coatHalf, g.cx + g.coatHalf * 0.5,
                   g.coatTop + g.coatHalf, g.cx + g.coatHalf * 0.5, g.coatTop);
    cairo_set_line_width(cr, std::max(1.5, g.headR * 0.14));
    setColour(cr, colour);
    cairo_stroke(cr);
    // The tube's lowest point is 0.75 coat half-widths below the coat's top, so a bell centred at
    // 0.8 hangs from it. Its radius grows by 0.4 pixels per level: a head radius of 15 at level 3
    // gives 2.4 + 1.2 = 3.6.
    ellipsePath(cr, g.cx, g.coatTop + g.coatHalf * 0.8, g.headR * 0.16 + level * 0.4,
                g.headR * 0.16 + level * 0.4);
    fillOutline(cr, colour, c.line);
}

// Other people: nurse, clown, parents, repairman, musicians, the strolling doctor.
void paintPerson(const FrameContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2;
    // On odd frames the head and the top of the body sink by at least one pixel while bodyBottom
    // and the legs stay put, so the figure seems to breathe without leaving the ground.
    const double bob = c.animated() ? (c.frame.index % 2) * std::max(1.0, c.h * 0.015) : 0;
    const double headR = std::min(c.w * 0.2, c.h * 0.12);
    // Nurse and clown start half a head lower to make room for headgear. The nurse's cap reaches
    // 1.45 head radii up, and the centre is at least 1.5 radii plus 2 from the top.
    const double headCy =
        headR + 2 + bob + (c.style.shape == "clown" || c.style.shape == "nurse" ? headR * 0.5 : 0);
    const double bodyTop = headCy + headR * 0.9, bodyBottom = c.h * 0.8;
    const double half = std::min(c.w * 0.3, c.h * 0.17);
    const std::string& shape = c.style.shape;
    // Legs.
    for (int s = -1; s <= 1; s += 2) {
        // Only these two shapes step. Both legs move outwards on odd frames and inwards on even
        // ones, so they stand at 0.70 or 0.20 half-widths from the centre.
        const double swing = c.animated() && (shape == "walker" || shape == "repairman")
                                 ? s * ((c.frame.index % 2) ? 1 : -1) * half * 0.25
                                 : 0;
        roundedRect(cr, cx + s * half * 0.45 - half * 0.22 + swing, bodyBottom - 3, half * 0.44,
                    c.h - bodyBottom + 1 - headR * 0.2, half * 0.1);
        fillOutline(cr, c.accent, c.line);
    }
    // Body.
    roundedRect(cr, cx - half, bodyTop, half * 2, bodyBottom - bodyTop, half * 0.35);
    fillOutline(cr, c.base, c.line);
    // Arms.
    for (int s = -1; s <= 1; s += 2) {
        // Only the arm on the right of the picture is raised, which lifts its hand from 1.3 to 0.5
        // half-widths below the shoulder line.
        const double raise =
            (c.frame.frameset == "SMUTNO" || c.frame.frameset == "MATCH") && s > 0 ? -half * 0.8 : 0;
        cairo_move_to(cr, cx + s * half * 0.9, bodyTop + half * 0.3);
        cairo_line_to(cr, cx + s * half * 1.35, bodyTop + half * 1.3 + raise);
        cairo_set_line_width(cr, half * 0.35 + 2 * c.line);
        setColour(cr, kInk);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, half * 0.35);
        setColour(cr, c.base);
        cairo_stroke(cr);
        ellipsePath(cr, cx + s * half * 1.35, bodyTop + half * 1.3 + raise, half * 0.2, half * 0.2);
        fillOutline(cr, kSkin, c.line);
    }
    // Head.
    ellipsePath(cr, cx, headCy, headR, headR);
    fillOutline(cr, kSkin, c.line);
    FrameContext face = c;
    // The same face as the patients', so a frameset name that sets a mood, such as SMUTNO or GOOD,
    // is looked up in drawFace for these people too.
    drawFace(face, cx, headCy + headR * 0.05, headR);
    if (shape == "nurse") {
        roundedRect(cr, cx - headR * 0.7, headCy - headR * 1.45, headR * 1.4, headR * 0.55, headR * 0.1);
        fillOutline(cr, kWhite, c.line);
        cairo_rectangle(cr, cx - headR * 0.08, headCy - headR * 1.38, headR * 0.16, headR * 0.42);
        cairo_rectangle(cr, cx - headR * 0.21, headCy - headR * 1.25, headR * 0.42, headR * 0.16);
        setColour(cr, Rgb{0.85, 0.1, 0.15});
        cairo_fill(cr);
    } else if (shape == "clown") {
        ellipsePath(cr, cx, headCy + headR * 0.1, headR * 0.22, headR * 0.22);
        fillOutline(cr, Rgb{0.95, 0.1, 0.1}, c.line);
        cairo_move_to(cr, cx - headR * 0.6, headCy - headR * 0.8);
        cairo_line_to(cr, cx, headCy - headR * 2.0);
        cairo_line_to(cr, cx + headR * 0.6, headCy - headR * 0.8);
        cairo_close_path(cr);
        fillOutline(cr, c.accent, c.line);
    } else if (shape == "repairman") {
        cairo_arc(cr, cx, headCy - headR * 0.2, headR * 1.05, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillOutline(cr, Rgb{1, 0.8, 0.1}, c.line);
        if (c.framesetIs("WORK")) { // a spanner
            // Starts exactly at the right hand's centre, so it must follow any change to the arm's
            // position. The far end is higher on odd frames, which makes the tool swing.
            cairo_move_to(cr, cx + half * 1.35, bodyTop + half * 1.3);
            cairo_line_to(cr, cx + half * 1.9, bodyTop + half * (c.frame.index % 2 ? 0.6 : 1.0));
            cairo_set_line_width(cr, half * 0.2);
            setColour(cr, Rgb{0.55, 0.57, 0.6});
            cairo_stroke(cr);
        }
    } else if (shape == "parent") {
        // The game writes the bed number at (6..20, 62): keep a plain white card there.
        roundedRect(cr, 4, 52, 18, 20, 3);
        fillOutline(cr, kWhite, c.line);
    } else if (shape == "musician") {
        ellipsePath(cr, cx + half * 0.2, bodyTop + half * 1.4, half * 0.7, half * 0.45);
        fillOutline(cr, Rgb{0.75, 0.45, 0.2}, c.line);
    } else if (shape == "doctor") {
        cairo_arc(cr, cx, headCy - headR * 0.2, headR * 1.02, M_PI * 1.05, M_PI * 1.95);
        cairo_close_path(cr);
        fillOutline(cr, Rgb{0.3, 0.2, 0.1}, 0);
    }
}

// Animals of the ward and the world map.
void paintAnimal(const FrameContext& c) {
    cairo_t* cr = c.cr;
    // Butterfly and parrot are painted and return early; every other shape, including an empty
    // one, ends up as the monkey.
    const std::string& s = c.style.shape;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) * 0.4;
    const int k = c.frame.index;
    if (s == "butterfly") {
        // Wings open over three frames: 0.45, 0.725, then 1. The factor scales both the width and
        // the offset of each wing, so its inner edge stays on the body while the outer edge moves.
        const double flap = c.animated() ? 0.45 + 0.55 * ((k % 3) / 2.0) : 1.0;
        for (int d = -1; d <= 1; d += 2) {
            ellipsePath(cr, cx + d * r * 0.5 * flap, cy - r * 0.25, r * 0.5 * flap, r * 0.45);
            fillOutline(cr, c.base, c.line);
            ellipsePath(cr, cx + d * r * 0.35 * flap, cy + r * 0.35, r * 0.35 * flap, r * 0.3);
            fillOutline(cr, c.accent, c.line);
        }
        roundedRect(cr, cx - r * 0.08, cy - r * 0.6, r * 0.16, r * 1.2, r * 0.08);
        fillOutline(cr, kInk, 0);
        return;
    }
    if (s == "parrot") {
        ellipsePath(cr, cx, cy + r * 0.2, r * 0.45, r * 0.7);
        fillOutline(cr, c.base, c.line);
        ellipsePath(cr, cx, cy - r * 0.55, r * 0.35, r * 0.35);
        fillOutline(cr, c.base, c.line);
        cairo_move_to(cr, cx + r * 0.25, cy - r * 0.6);
        cairo_line_to(cr, cx + r * 0.6, cy - r * 0.45);
        cairo_line_to(cr, cx + r * 0.25, cy - r * 0.35);
        cairo_close_path(cr);
        fillOutline(cr, Rgb{1, 0.8, 0.1}, c.line);
        const double wing = c.animated() && k % 2 ? -r * 0.3 : 0;
        ellipsePath(cr, cx - r * 0.2, cy + r * 0.1 + wing, r * 0.2, r * 0.45);
        fillOutline(cr, c.accent, c.line);
        ellipsePath(cr, cx + r * 0.1, cy - r * 0.6, r * 0.07, r * 0.07);
        fillOutline(cr, kInk, 0);
        return;
    }
    // A monkey (the default animal), standing on the bottom of its frame where the game lands it.
    const Rgb fur = c.base, face{0.93, 0.78, 0.6};
    // The lift is 0 on even frames and 0.15 r on odd ones; negative means upwards.
    const double jump = c.framesetIs("JUMP") ? -r * 0.15 * (k % 2) : 0;
    const double tilt = c.framesetIs("DESTROYED") ? 0.4 : 0;
    cairo_save(cr);
    // Moves the origin to the monkey's middle, 0.95 r above the bottom. Its body reaches 0.90 r
    // down from there, which leaves 0.05 r for the outline. Translating before rotating makes the
    // tilt turn about this point and not about the frame's corner.
    cairo_translate(cr, cx, c.h - r * 0.95 + jump);
    cairo_rotate(cr, tilt);
    // The tail starts inside the body's ellipse and is painted first, so its root is hidden.
    cairo_move_to(cr, r * 0.3, r * 0.5);
    cairo_curve_to(cr, r * 1.0, r * 0.6, r * 0.9, -r * 0.2, r * 0.7, -r * 0.1);
    cairo_set_line_width(cr, r * 0.1);
    setColour(cr, darker(fur, 0.2));
    cairo_stroke(cr);
    ellipsePath(cr, 0, r * 0.35, r * 0.45, r * 0.55);
    fillOutline(cr, fur, c.line);
    for (int d = -1; d <= 1; d += 2) {
        ellipsePath(cr, d * r * 0.5, -r * 0.45, r * 0.18, r * 0.18);
        fillOutline(cr, face, c.line);
        // Odd RAJTUJE frames raise both arms together by 0.4 r.
        const double armUp = c.framesetIs("RAJTUJE") && (k % 2) ? -r * 0.4 : 0;
        ellipsePath(cr, d * r * 0.55, r * 0.25 + armUp, r * 0.14, r * 0.3);
        fillOutline(cr, fur, c.line);
    }
    // Drawn after the ears so that the head covers their inner parts.
    ellipsePath(cr, 0, -r * 0.4, r * 0.42, r * 0.4);
    fillOutline(cr, fur, c.line);
    ellipsePath(cr, 0, -r * 0.3, r * 0.3, r * 0.26);
    fillOutline(cr, face, 0);
    for (int d = -1; d <= 1; d += 2) {
        ellipsePath(cr, d * r * 0.12, -r * 0.4, r * 0.05, r * 0.07);
        fillOutline(cr, kInk, 0);
    }
    cairo_arc(cr, 0, -r * 0.25, r * 0.12, M_PI * 0.15, M_PI * 0.85);
    setColour(cr, kInk);
    cairo_set_line_width(cr, std::max(1.0, r * 0.04));
    cairo_stroke(cr);
    cairo_restore(cr);
}

} // namespace datagen
