#pragma once

class QPainter;
class QWidget;

// A list that has the keyboard's focus says so: a frame in the selection's
// colour just inside its visible area, whatever the style draws.
void DrawFocusFrame(const QWidget& viewport, QPainter& painter);
