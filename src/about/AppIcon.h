#pragma once

#include <QPixmap>
#include <QString>

// IconPNG1, the application's icon, loaded the first time it is asked for from
// IconPNG1File(). A missing file gives a null picture.
const QPixmap& IconPNG1();

// Where IconPNG1.png is for a program in programFolder: beside the program (the
// build tree), else in the installed data folder ../share/kestrapod, whatever
// the install prefix. Empty when neither holds the file.
QString IconPNG1File(const QString& programFolder);
