#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <optional>
#include <vector>

#include "capture/TimelineFrame.h"
#include "display/TimelineLanes.h"

class QPainter;

// What a timeline picture shows besides its frame: where it is cut (its
// size, which lanes are in sight), the cursor and the two points a time is
// measured between, the labels of the devices in the rate strip.
struct TimelineScene {
    static constexpr int kLabelWidth = 150;
    static constexpr int kRulerHeight = 24;
    static constexpr int kRateHeight = 60;
    static constexpr int kLanesTop = kRulerHeight + kRateHeight;

    const TimelineFrame* frame = nullptr;
    std::vector<LaneRow> lanes;                  // the frame's lanes, in its order
    std::vector<int> laneTops;                   // where each is drawn, below kLanesTop
    std::vector<QString> rateLabels;             // by the frame's rates
    std::vector<int> rateHues;
    int width = 0;
    int height = 0;
    std::optional<double> cursor;
    int cursorLane = -1;
    std::optional<double> firstPoint;
    std::optional<double> secondPoint;
    bool focused = false;
    QString note; // said over the lanes (nothing captured yet, still being read)
};

// The colours a timeline is drawn in.
namespace TimelineColours {
QColor Device(int hue);
// A note struck this hard, on a device of this colour.
QColor Note(int hue, int velocity);
QColor Curve(int index);
QColor Loss();
QColor Stuck();
} // namespace TimelineColours

// Draws the scene: the time ruler over the rate strip (messages a second,
// a line a device) over the lanes, each lane's label at its left. A lane
// draws its notes as bars (pitch up, darker the harder struck; a note
// still held open-ended, one stuck outlined in red), its curves, marks for
// program changes, SysEx, Start, Continue and Stop, sent messages as rings,
// its clock as a tempo line, and losses as red bands across it.
void PaintTimeline(QPainter& painter, const TimelineScene& scene, const QPalette& palette);

// The ruler's steps: a time step that puts labels at least `minimumPixels` apart.
double RulerStep(double msPerPixel, int minimumPixels);
