/*
 * Builds the daily gift's clips and paints them from shapes scaled to each clip's art rectangle.
 * Control comes back to DailyGift through the opening animation, whose frame actions make the two
 * calls it was given. DailyGift in turn steers the clips by frame number, visibility and child
 * name, so the names and frame meanings set here must stay in step with its lookups.
 */
#include "host/rewards/gift_art.h"

#include <algorithm>
#include <cmath>

#include "engine/shapes.h"
#include "engine/ui_art.h"
#include "host/widgets.h"

namespace host::rewards {

namespace art = engine::art;
using engine::Canvas;
using engine::Color;
using engine::Rect;

namespace {

const Color kRibbon = Color::rgb(0xc2412d);
const Color kBox = Color::rgb(0x3f7fc5);

// A wrapped box filling r; the lid lifted by `lift`, moved aside by `shift` and
// tilted by `tilt` radians.
void drawBox(Canvas& c, const Rect& r, double lift, double tilt, bool open, double shift = 0) {
  // The parts stack inside r: with r.h = 100 and no lift, the bow spans 6 to 19, the lid 18 to 42
  // and the body 42 to 96.
  double lidH = r.h * 0.24;
  Rect body{r.x + r.w * 0.1, r.y + r.h * 0.42, r.w * 0.8, r.h * 0.54};
  c.beginPath();
  c.ellipse({body.x, body.bottom() - 8, body.w, 16});
  c.fill(art::palette::shadow);
  c.beginPath();
  c.roundedRect(body, 6);
  c.fill(engine::Paint::linear(body.x, 0, body.right(), 0,
                               {{0, art::lighter(kBox, 0.3)}, {1, art::darker(kBox, 0.3)}}),
         true);
  c.stroke(art::darker(kBox, 0.5), 2);
  c.beginPath();
  c.rect({body.x + body.w * 0.43, body.y, body.w * 0.14, body.h});
  c.fill(kRibbon);
  if (open) {
    // Light from inside the open box.
    c.beginPath();
    c.ellipse({body.x + 6, body.y - 10, body.w - 12, 22});
    c.fill(engine::Paint::radial(body.x + body.w / 2, body.y, body.w / 2,
                                 {{0, Color::rgb(0xfff3b0)}, {1, Color::rgb(0xf2c14e, 0.2)}}));
  }
  c.save();
  // The origin moves to the middle of the lid's lower edge, so the tilt turns lid and bow about
  // that point. The restore below keeps the move from reaching what the caller draws next.
  c.translate(r.x + r.w / 2 + shift, body.y - lift);
  c.rotate(tilt);
  Rect lid{-r.w * 0.46, -lidH, r.w * 0.92, lidH};
  c.beginPath();
  c.roundedRect(lid, 6);
  c.fill(engine::Paint::linear(lid.x, 0, lid.right(), 0,
                               {{0, art::lighter(kBox, 0.45)}, {1, art::darker(kBox, 0.2)}}),
         true);
  c.stroke(art::darker(kBox, 0.5), 2);
  c.beginPath();
  c.rect({-r.w * 0.07, lid.y, r.w * 0.14, lidH});
  c.fill(kRibbon);
  // The bow.
  for (int side : {-1, 1}) {
    c.beginPath();
    c.ellipse({side < 0 ? -r.w * 0.26 : r.w * 0.02, lid.y - r.h * 0.12, r.w * 0.24, r.h * 0.13});
    c.fill(kRibbon, true);
    c.stroke(art::darker(kRibbon, 0.4), 2);
  }
  c.restore();
}

// The amount won: a pile of coins and the number.
std::shared_ptr<engine::Clip> makeCoinPicture(const Rect& frame) {
  auto picture = ui::paintedClip(frame, 3, [](Canvas& c, const engine::Clip& self) {
    const Rect& r = self.artRect();
    // The frame picks both number and pile: frame 2 shows 75 and 4 coins. The amounts repeat those
    // of DailyGift::prizeFor, whose picture number boxcoiFin uses as the frame, so both must
    // change together.
    int f = std::clamp(self.currentFrame(), 1, 3);
    int pile = f + 2;
    // The centres run from 0.2 to 0.8 of the width: three coins stand at 0.2, 0.5 and 0.8.
    for (int i = 0; i < pile; ++i)
      art::coin(c, {r.x + r.w * (0.2 + 0.6 * i / std::max(1, pile - 1)), r.y + r.h * 0.35},
                r.h * 0.16);
    const char* amounts[] = {"50", "75", "100"};
    Rect number{r.x, r.y + r.h * 0.5, r.w, r.h * 0.5};
    art::label(c, amounts[f - 1], {number.x + 1.5, number.y + 1.5, number.w, number.h}, r.h * 0.36,
               art::palette::ink);
    art::label(c, amounts[f - 1], number, r.h * 0.36, art::palette::gold);
  });
  picture->mouseEnabled = false;
  return picture;
}

// The opening: the box shakes (1-30), the lid flies off (31-60), the coins rise
// out of it (72 on) and stay until the last frame.
std::shared_ptr<engine::Clip> makeOpeningClip(const Rect& size, DailyGift::AnimationCalls calls) {
  auto opening = engine::make<engine::Clip>(DailyGift::kAnimationFrames);
  opening->setName("mcGiftBox");
  opening->setArtRect(size);
  opening->setPainter([](Canvas& c, const engine::Clip& self) {
    int f = self.currentFrame();
    const Rect& card = self.artRect();
    art::roundedPanel(c, card, Color::rgb(0xfff4d6), art::palette::gold, 18);
    c.save();
    c.clipRect(card);
    // The box sits in the lower part of the card, the coins rise above it.
    Rect r{card.w * 0.2, card.h * 0.34, card.w * 0.6, card.h * 0.4};
    if (f <= 30) {
      // The swing grows with the frame, to at most 0.08 radians. Moving the origin to the middle
      // of the box's base and back makes it rock on its foot.
      double shake = std::sin(f * 1.3) * 0.08 * (f / 30.0);
      c.translate(r.x + r.w / 2, r.bottom());
      c.rotate(shake);
      c.translate(-(r.x + r.w / 2), -r.bottom());
      drawBox(c, r, 0, 0, false);
    } else {
      // t reaches 0.5 at frame 45 and 1 at frame 60, then holds: the lid stays off while the
      // stars, whose angle depends on f, go on circling.
      double t = std::min(1.0, (f - 30) / 30.0);
      drawBox(c, r, t * r.h * 0.2, -t * 0.9, true, -t * r.w * 0.45);
      for (int i = 0; i < 6; ++i) {
        // 1.047 is about a sixth of a full turn in radians, which spaces the six stars evenly.
        double a = i * 1.047 + f * 0.06;
        art::star(c,
                  {card.w / 2 + std::cos(a) * card.w * 0.38 * t,
                   card.h * 0.36 + std::sin(a) * card.h * 0.26 * t},
                  4 + 3 * t);
      }
    }
    c.restore();
  });
  opening->place("coinNo", DailyGift::kCoinShownFrame, DailyGift::kAnimationFrames, [size] {
    return makeCoinPicture({size.w * 0.15, size.h * 0.04, size.w * 0.7, size.h * 0.34});
  });
  // This is also the first frame of coinNo, which boxcoiFin looks up by name to set its picture.
  opening->setFrameAction(DailyGift::kCoinShownFrame, [coinShown = std::move(calls.coinShown)] {
    if (coinShown) coinShown();
  });
  // The clip holds this action itself, so a strong pointer here would keep the clip alive for
  // ever.
  std::weak_ptr<engine::Clip> weak = opening;
  opening->setFrameAction(DailyGift::kAnimationFrames,
                          [weak, finished = std::move(calls.finished)] {
                            // The stop comes before the call because FinboxFun sends the gift clip
                            // to frame 2, away from the frame that holds this animation.
                            if (auto self = weak.lock()) self->stop();
                            if (finished) finished();
                          });
  return opening;
}

}  // namespace

std::shared_ptr<engine::Clip> makeGiftOpening(Rect size, DailyGift::AnimationCalls calls) {
  return makeOpeningClip(size, std::move(calls));
}

std::shared_ptr<engine::Clip> makeGiftBox(Rect frame, DailyGift::AnimationCalls calls) {
  // Frame 3 paints nothing here, since the opening placed on it draws its own card and box.
  auto box = ui::paintedClip(frame, 3, [](Canvas& c, const engine::Clip& self) {
    const Rect& r = self.artRect();
    if (self.currentFrame() == 1) {
      // Ready: a glow behind the box.
      c.beginPath();
      c.ellipse({r.x - 6, r.y, r.w + 12, r.h});
      c.fill(engine::Paint::radial(r.w / 2, r.h / 2, r.w * 0.6,
                                   {{0, Color::rgb(0xfff3b0, 0.8)}, {1, Color::rgb(0xf2c14e, 0)}}));
      drawBox(c, r, 0, 0, false);
    } else if (self.currentFrame() == 2) {
      c.multiplyAlpha(0.55);
      drawBox(c, r, 0, 0, false);
    }
  });
  box->setName("mcGiftBox");
  box->handCursor = true;
  Rect size{0, 0, frame.w, frame.h};
  // The factory keeps the calls and hands out copies, so it can build a fresh animation for a
  // later gift.
  box->place("mcGiftBox", 3, 3,
             [size, calls = std::move(calls)] { return makeOpeningClip(size, calls); });
  return box;
}

std::shared_ptr<engine::Clip> makeGiftTimer(Rect frame, engine::Language language) {
  auto timer = ui::paintedClip(frame, 1, [](Canvas& c, const engine::Clip& self) {
    art::roundedPanel(c, self.artRect(), Color::rgb(0x2b1d0e, 0.85), art::palette::gold, 12);
  });
  timer->setName("GiftTimer");
  timer->mouseEnabled = false;
  timer->mouseChildren = false;
  double captionH = frame.h * 0.4;
  timer->addChild(ui::text("gift_next", language, {4, 2, frame.w - 8, captionH},
                           ui::textStyle(captionH * 0.6, art::palette::white, false)));
  const char* names[] = {"Ttxt1", "Ttxt2", "Ttxt3"};
  double w = (frame.w - 8) / 3;
  for (int i = 0; i < 3; ++i) {
    auto text = engine::make<engine::TextField>(
        Rect{0, 0, w, frame.h - captionH - 4},
        ui::textStyle((frame.h - captionH) * 0.6, art::palette::gold), "00");
    text->x = 4 + i * w;
    text->y = captionH;
    text->mouseEnabled = false;
    // DailyGift::tick finds the texts by these names and skips a missing one, so a changed name
    // would leave its text at "00" without an error.
    ui::addNamed(*timer, names[i], text);
  }
  timer->visible = false;
  return timer;
}

std::shared_ptr<engine::Clip> makeGiftNotFound(Rect frame, engine::Language language) {
  // Over the dimmed coins panel until it is closed.
  auto notice = ui::modalPanel(frame, 1, [](Canvas& c, const Rect& card, const engine::Clip&) {
    art::roundedPanel(c, card, art::palette::paper, art::palette::wood, 18);
  });
  notice->setName("mcGiftNotFound");
  auto txt = ui::text("gift_not_ready", language, {20, 20, frame.w - 40, frame.h - 100},
                      ui::textStyle(24, art::palette::ink));
  ui::addNamed(*notice, "txt", txt);
  // The button ends 12 above the panel's foot; the text ends at frame.h - 80, which leaves 8
  // between them.
  auto close = ui::paintedClip({frame.w / 2 - 30, frame.h - 72, 60, 60}, 1,
                               [](Canvas& c, const engine::Clip& self) {
                                 ui::roundIconButton(c, self.artRect(), art::palette::green);
                                 art::closeCross(c, {12, 12, 36, 36});
                               });
  close->handCursor = true;
  ui::addNamed(*notice, "btnClose", close);
  // The notice holds the button and the button holds this handler, so a strong pointer would close
  // a cycle.
  std::weak_ptr<engine::Clip> weak = notice;
  close->on(engine::EventType::Click, "close", [weak](engine::Event&) {
    if (auto held = weak.lock()) held->visible = false;
  });
  notice->visible = false;
  return notice;
}

}  // namespace host::rewards
