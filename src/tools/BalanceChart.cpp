/*
 * Renders one simulation result into a PNG without a window: a gold plot, a gym level plot under
 * it and a legend. Plot turns minutes and values into canvas points, and the drawing helpers build
 * the axes, dashed markers and curves from those points. Both plots share the same left edge,
 * width and time range, so an unlock stands at the same x in each. Texts go through a Pen, which
 * also reports them to the optional layout check. Failures come back as text, and an empty string
 * means the file was saved.
 */
#include "tools/BalanceChart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>

#include <glm/geometric.hpp>

#include "platform/LayoutCheck.h"
#include "platform/Painter.h"
#include "platform/RenderTarget.h"
#include "platform/TextRenderer.h"
#include "scene/Palette.h"
#include "ui/ShortScale.h"

namespace tarvokan::app {

namespace {

using engine::Color;
using engine::FontFace;
using engine::Rect;
using engine::TextAlign;

const Color kPanel = Color::FromHex(0x264653).WithAlpha(0.92f);
const Color kText = Color::FromHex(0xffffff);
const Color kFaint = Color::FromHex(0xffffff).WithAlpha(0.14f);
const Color kAxis = Color::FromHex(0xffffff).WithAlpha(0.55f);
const Color kGold = Color::FromHex(0xffd166);
const Color kGym = Color::FromHex(0xf4a261);
const Color kOutline = Color::FromHex(0x10201a);
// One colour per roster dinosaur, far apart in hue and clear of the gold and gym lines, each light
// enough for the dark number on its badge.
const Color kDinoColours[kSimDinos] = {
    Color::FromHex(0xff595e), Color::FromHex(0x4cc9f0), Color::FromHex(0xb5e48c), Color::FromHex(0xc77dff),
    Color::FromHex(0x00f5d4), Color::FromHex(0xf15bb5), Color::FromHex(0x8c9eff), Color::FromHex(0x80ed99),
    Color::FromHex(0xd4a373), Color::FromHex(0xf1faee)};
const Color kBadgeText = Color::FromHex(0x10201a);
constexpr float kBadgeRadius = 20.0f;
static_assert(kBadgeSpacing > 2.0f * kBadgeRadius, "badges may not touch");

struct Plot {
    Rect area;     // canvas units
    double xMax;   // minutes at the right edge
    double yMin;   // value at the bottom (log10 for the gold plot)
    double yMax;

    // Canvas y grows downwards, so the value's share of the height is taken off the bottom edge.
    // In an area with y 300 and height 600, a value of 3 on a scale from 0 to 6 has a share of 0.5
    // and lands at y 600. An empty range maps to the left or bottom edge instead of dividing by
    // zero. Values outside the range are not clamped.
    glm::vec2 At(double minute, double value) const {
        const double fx = xMax > 0.0 ? minute / xMax : 0.0;
        const double fy = yMax > yMin ? (value - yMin) / (yMax - yMin) : 0.0;
        return {area.x + static_cast<float>(fx) * area.w, area.y + area.h - static_cast<float>(fy) * area.h};
    }
};

// What the chart's texts are drawn with, and the layout check watching them (null: unchecked).
struct Pen {
    TextRenderer& text;
    LayoutCheck* check;
    // A borrowed pointer: the Rect must stay alive for as long as texts are drawn with this pen.
    const Rect* panel;  // the panel the next texts belong to, null for the canvas itself
};

void Text(Pen& pen, const char* name, const std::string& line, Rect rect, float size, FontFace face, TextAlign align,
          Color color) {
    if (pen.check != nullptr) pen.check->PlainText(name, line, size, pen.panel);
    pen.text.Draw(line, rect, size, face, align, color, 0.0f, kOutline, false, -1);
}

// Builds the line as a quad by moving both ends half the width to either side, along the normal of
// its direction.
void Segment(Painter& painter, glm::vec2 a, glm::vec2 b, float width, Color color) {
    const glm::vec2 along = b - a;
    const float length = glm::length(along);
    // Two points that nearly coincide give no usable direction, and the division below would blow
    // up.
    if (length < 0.01f) return;
    const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (width * 0.5f);
    const glm::vec2 quad[] = {a + side, b + side, b - side, a - side};
    painter.FillPolygon(quad, color);
}

void Polyline(Painter& painter, const std::vector<glm::vec2>& points, float width, Color color) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        Segment(painter, points[i - 1], points[i], width, color);
        // A disc as wide as the line fills the wedge that two quads leave open on the outside of a
        // bend. The loop starts at the second point, so a single point draws nothing.
        painter.FillCircle(points[i], width * 0.5f, color);
    }
}

// A step of 1, 2 or 5 times a power of ten giving about `count` intervals over `span`.
double NiceStep(double span, int count) {
    if (span <= 0.0) return 1.0;
    // For a span of 37 and a count of 5, raw is 7.4 and power is 1. The factors 1, 2 and 5 are too
    // small, so the step becomes 10 and the span takes four intervals rather than five.
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= factor * power) return factor * power;
    }
    // Reached only if rounding in the logarithm or the power leaves raw just above ten times
    // power.
    return 10.0 * power;
}

// Whole hours where they fit, else minutes.
double HourStepMinutes(double minutes) {
    // Takes the first step that needs no more than eight intervals. For 600 minutes a step of 60
    // would need ten, so 120 is chosen and gives five.
    for (const double step : {5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 180.0, 360.0, 720.0, 1440.0, 2880.0, 7200.0, 14400.0}) {
        if (minutes / step <= 8.0) return step;
    }
    // Runs longer than 115200 minutes, eight times the largest step in the list, end up here and
    // may get more than eight intervals.
    return 28800.0;
}

// "6 h" on the hour, else "1:05".
std::string MinuteLabel(double minute) {
    // Rounded first, so the hour test and the remainder work on the same whole minute: 65 gives
    // "1:05", 120 gives "2 h" and 0 gives "0 h".
    const long whole = std::lround(minute);
    if (whole % 60 == 0) return std::to_string(whole / 60) + " h";
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

void DrawTimeAxis(Painter& painter, Pen& text, const Plot& plot) {
    const double step = HourStepMinutes(plot.xMax);
    // The small tolerance keeps the tick that falls exactly on the right edge.
    for (double minute = 0.0; minute <= plot.xMax + 1e-9; minute += step) {
        const glm::vec2 bottom = plot.At(minute, plot.yMin);
        painter.FillRect({bottom.x - 1.0f, plot.area.y, 2.0f, plot.area.h}, kFaint);
        painter.FillRect({bottom.x - 1.5f, bottom.y, 3.0f, 14.0f}, kAxis);
        Text(text, "chart.timeAxis", MinuteLabel(minute), {bottom.x - 90.0f, bottom.y + 16.0f, 180.0f, 40.0f}, 30.0f,
             FontFace::Condensed, TextAlign::Center, kText);
    }
    // The axis lines come after the loop, so they lie over the faint grid lines at the plot's left
    // and bottom edges.
    painter.FillRect({plot.area.x, plot.area.y + plot.area.h - 1.5f, plot.area.w, 3.0f}, kAxis);
    painter.FillRect({plot.area.x - 1.5f, plot.area.y, 3.0f, plot.area.h}, kAxis);
}

}  // namespace

// Works in two passes over centres that must already be in rising order. The first pushes crowded
// badges to the right, the second pulls them back from the right end. Between 200 and 1000 with a
// spacing of 46, the centres 980, 985 and 990 become 980, 1026 and 1072, then 908, 954 and 1000.
void SpreadBadges(std::span<float> centres, float left, float right) {
    for (std::size_t i = 0; i < centres.size(); ++i) {
        centres[i] = std::max(centres[i], left);
        if (i > 0) centres[i] = std::max(centres[i], centres[i - 1] + kBadgeSpacing);
    }
    // Counts down with an unsigned index: the test comes before the decrement, so the loop ends
    // after index 0. This pass has the last word, so with too many badges the spacing and the
    // right limit hold and the first ones slip past the left limit.
    for (std::size_t i = centres.size(); i-- > 0;) {
        centres[i] = std::min(centres[i], right);
        if (i + 1 < centres.size()) centres[i] = std::min(centres[i], centres[i + 1] - kBadgeSpacing);
    }
}

namespace {

// A dashed line up the plot at each unlock's time, in its dinosaur's colour; with `numbered`, a badge
// with the dinosaur's number on a strip over the plot, tied to its line by a thin leader where it had
// to move aside, so neither the line nor the data runs through the number.
void DrawUnlockMarkers(Painter& painter, Pen& text, const SimResult& result, const Plot& plot, bool numbered) {
    // Holds roster indices, packed into the first `count` places. From here on k is a position in
    // time order and i the roster index that picks colour, name and number.
    std::array<std::size_t, kSimDinos> order{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < kSimDinos; ++i) {
        if (result.unlockMinute[i] > 0 && !result.names[i].empty()) order[count++] = i;  // at start: no event
    }
    // SpreadBadges needs rising centres, hence the sort by time. Equal minutes fall back to the
    // roster index, because std::sort alone leaves the order of equal elements open.
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), [&](std::size_t a, std::size_t b) {
        return result.unlockMinute[a] != result.unlockMinute[b] ? result.unlockMinute[a] < result.unlockMinute[b] : a < b;
    });
    std::array<float, kSimDinos> centres{};
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = order[k];
        const glm::vec2 bottom = plot.At(result.unlockMinute[i], plot.yMin);
        centres[k] = bottom.x;
        // Dashed, so the lines of the data stay the eye's first stop.
        for (float y = plot.area.y; y < plot.area.y + plot.area.h; y += 24.0f) {
            // Dashes of 14 units with gaps of 10; the last one is cut off at the plot's bottom
            // edge.
            painter.FillRect({bottom.x - 1.5f, y, 3.0f, std::min(14.0f, plot.area.y + plot.area.h - y)},
                             kDinoColours[i]);
        }
    }
    if (!numbered || count == 0) return;
    SpreadBadges(std::span<float>(centres.data(), count), plot.area.x, plot.area.x + plot.area.w + 10.0f);
    // The badge centres sit 38 units above the plot, which leaves 18 between a badge's lower rim
    // and the plot's top for the leader.
    const float stripY = plot.area.y - kBadgeRadius - 18.0f;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = order[k];
        // Worked out again from the unlock time, because the spread may have moved the centre away
        // from the line.
        const float lineX = plot.At(result.unlockMinute[i], plot.yMin).x;
        const glm::vec2 badge(centres[k], stripY);
        Segment(painter, badge + glm::vec2(0.0f, kBadgeRadius), {lineX, plot.area.y}, 2.0f, kDinoColours[i]);
        painter.FillCircle(badge, kBadgeRadius, kDinoColours[i]);
        // Its number belongs to the badge.
        const Rect disc{badge.x - kBadgeRadius, badge.y - kBadgeRadius, 2 * kBadgeRadius, 2 * kBadgeRadius};
        // A pen of its own, so the caller's pen keeps its panel.
        Pen onBadge{text.text, text.check, &disc};
        Text(onBadge, "chart.badge", std::to_string(i + 1), {badge.x - kBadgeRadius, badge.y - kBadgeRadius, 2 * kBadgeRadius, 2 * kBadgeRadius},
             i + 1 < 10 ? 26.0f : 21.0f, FontFace::Bold, TextAlign::Center, kBadgeText);
    }
}

}  // namespace

std::string DrawBalanceChart(const SimResult& result, const std::string& title, const std::filesystem::path& file,
                             ChartLayout* layout) {
    if (result.samples.empty()) return "nothing was simulated";
    std::string error;
    std::unique_ptr<RenderTarget> target = RenderTarget::CreateHeadless(error);
    if (!target) return error;
    Painter painter(target->Renderer());
    TextRenderer renderer(target->Renderer(), error);
    if (!renderer.Ok()) return error;
    const WidgetPaths noPaths;
    std::unique_ptr<LayoutCheck> check;
    if (layout != nullptr) {
        check = std::make_unique<LayoutCheck>(painter, renderer, target->Renderer(), noPaths, layout->out);
        // Begun before the first text is drawn, so the check hears of every one of them.
        check->Begin(0);
    }
    Pen text{renderer, check.get(), nullptr};

    // A run whose only sample is minute 0 still gets an axis one minute long, since a zero range
    // would put every point on the left edge.
    const double minutes = std::max(1, result.samples.back().minute);
    painter.Clear(palette::kJungle);
    Text(text, "chart.title", "Balance run", {40.0f, 24.0f, 1000.0f, 64.0f}, 56.0f, FontFace::Bold, TextAlign::Left, kText);
    Text(text, "chart.subtitle", title + ", " + MinuteLabel(minutes) + " simulated", {40.0f, 90.0f, 1000.0f, 44.0f}, 34.0f,
         FontFace::Condensed, TextAlign::Left, kText.WithAlpha(0.8f));

    // Gold, log scale: each power of ten one step up; an empty stash sits on the floor of 1.
    double highest = 1.0;
    for (const SimSample& sample : result.samples) highest = std::max(highest, sample.gold);
    // Rounded up to a whole decade: a peak of 2500 gold has a logarithm of about 3.4 and gives a
    // top of 4. At least one decade is kept, so the scale has height even when there was never
    // more than 1 gold.
    const double top = std::max(1.0, std::ceil(std::log10(highest)));
    const Plot gold{{200.0f, 300.0f, 790.0f, 600.0f}, minutes, 0.0, top};
    const Rect goldPanel{30.0f, 150.0f, 1020.0f, 840.0f};
    painter.FillRoundedRect(goldPanel, 24.0f, kPanel);
    text.panel = &goldPanel;
    Text(text, "chart.gold.heading", "Gold (log scale)", {60.0f, 164.0f, 600.0f, 48.0f}, 40.0f, FontFace::Bold, TextAlign::Left, kGold);
    // Thins the labels on tall scales: a top of 4 labels each decade, while a top of 20 gives a
    // step of 3 and labels 0, 3, 6 and on to 18.
    const int decadeStep = std::max(1, static_cast<int>(std::ceil(top / 8.0)));
    for (int decade = 0; decade <= static_cast<int>(top); decade += decadeStep) {
        const glm::vec2 left = gold.At(0.0, decade);
        painter.FillRect({gold.area.x, left.y - 1.0f, gold.area.w, 2.0f}, kFaint);
        const std::string label = ShortScale::ParseDouble(std::pow(10.0, decade), 1, 1000, true);
        Text(text, "chart.gold.axis", label, {40.0f, left.y - 20.0f, 145.0f, 40.0f}, 32.0f, FontFace::Condensed, TextAlign::Right, kText);
    }
    DrawTimeAxis(painter, text, gold);
    // Drawn before the curve, so the gold line runs over the dashes.
    DrawUnlockMarkers(painter, text, result, gold, true);
    std::vector<glm::vec2> points;
    // At most about two points a pixel: the line looks the same and draws in a moment.
    const std::size_t stride = std::max<std::size_t>(1, result.samples.size() / 1600);
    for (std::size_t i = 0; i < result.samples.size(); i += stride) {
        const SimSample& sample = result.samples[i];
        // The floor of 1 also keeps zero out of the logarithm.
        points.push_back(gold.At(sample.minute, std::log10(std::max(1.0, sample.gold))));
    }
    Polyline(painter, points, 5.0f, kGold);

    // Total gym level, linear.
    int highestLevel = 1;
    for (const SimSample& sample : result.samples) highestLevel = std::max(highestLevel, sample.totalGymLevel);
    // The top is rounded up to a whole number of steps, so the highest grid line is the plot's
    // upper edge. A highest level of 37 gives a step of 10 and a top of 40.
    const double levelStep = NiceStep(highestLevel, 5);
    const double levelTop = std::ceil(highestLevel / levelStep) * levelStep;
    const Plot level{{200.0f, 1160.0f, 790.0f, 400.0f}, minutes, 0.0, levelTop};
    const Rect levelPanel{30.0f, 1060.0f, 1020.0f, 600.0f};
    painter.FillRoundedRect(levelPanel, 24.0f, kPanel);
    text.panel = &levelPanel;
    Text(text, "chart.level.heading", "Total gym level", {60.0f, 1070.0f, 600.0f, 48.0f}, 40.0f, FontFace::Bold, TextAlign::Left, kGym);
    // Adding up a fractional step can overshoot the top by a rounding error; the tolerance keeps
    // the last line all the same.
    for (double value = 0.0; value <= levelTop + 1e-9; value += levelStep) {
        const glm::vec2 left = level.At(0.0, value);
        painter.FillRect({level.area.x, left.y - 1.0f, level.area.w, 2.0f}, kFaint);
        Text(text, "chart.level.axis", std::to_string(std::lround(value)), {40.0f, left.y - 20.0f, 145.0f, 40.0f}, 32.0f,
             FontFace::Condensed, TextAlign::Right, kText);
    }
    DrawTimeAxis(painter, text, level);
    // No badges here: the dashes continue those of the gold plot above, where the numbers stand.
    DrawUnlockMarkers(painter, text, result, level, false);
    points.clear();
    for (std::size_t i = 0; i < result.samples.size(); i += stride) {
        const SimSample& sample = result.samples[i];
        points.push_back(level.At(sample.minute, sample.totalGymLevel));
    }
    Polyline(painter, points, 5.0f, kGym);

    // The legend: every roster dinosaur, its marker number and when its egg's condition was met.
    const Rect legendPanel{30.0f, 1690.0f, 1020.0f, 210.0f};
    painter.FillRoundedRect(legendPanel, 24.0f, kPanel);
    for (std::size_t i = 0; i < kSimDinos; ++i) {
        // Fills two columns row by row. Index 7 goes to the second column of the fourth row, at x
        // 560 and y 1820.
        const float x = 60.0f + static_cast<float>(i % 2) * 500.0f;
        const float y = 1706.0f + static_cast<float>(i / 2) * 38.0f;
        // Negative means the condition was never met and 0 that it held from the start. The
        // colour, the wording and the text's opacity below all follow from this.
        const int minute = result.unlockMinute[i];
        const Color color = minute < 0 ? kText.WithAlpha(0.45f) : kDinoColours[i];
        painter.FillCircle({x + 16.0f, y + 17.0f}, 15.0f, color);
        const Rect disc{x + 1.0f, y + 2.0f, 30.0f, 30.0f};
        Pen onBadge{renderer, check.get(), &disc};
        Text(onBadge, "chart.legend.badge", std::to_string(i + 1), {x, y + 1.0f, 32.0f, 32.0f}, i + 1 < 10 ? 22.0f : 17.0f, FontFace::Bold,
             TextAlign::Center, kBadgeText);
        const std::string when = minute < 0 ? "locked" : minute == 0 ? "from the start" : "at " + MinuteLabel(minute);
        const std::string entry = result.names[i] + "  " + when;
        // The longest names take a smaller size rather than running into the next column.
        float size = 30.0f;
        while (size > 20.0f && renderer.MeasureWidth(entry, size, FontFace::Condensed) > 430.0f) size -= 1.0f;
        text.panel = &legendPanel;
        Text(text, "chart.legend.entry", entry, {x + 44.0f, y, 440.0f, 36.0f}, size, FontFace::Condensed, TextAlign::Left,
             minute < 0 ? kText.WithAlpha(0.6f) : kText);
    }
    // Whatever the painter still holds must be drawn before the check closes and the image is
    // saved.
    painter.Flush();
    // The check exists exactly when `layout` was given, so the pointer can be used here. The
    // results are handed over before saving and reach the caller even if the PNG can't be written.
    if (check != nullptr) {
        check->End();
        layout->summary = check->Summary();
        layout->findings = check->Findings();
    }
    if (!target->SavePng(file, error)) return error;
    return {};
}

}  // namespace tarvokan::app
