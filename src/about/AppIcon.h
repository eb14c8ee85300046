#pragma once

#include <QPixmap>

// IconPNG1, the application's icon: the file IconPNG1.png beside the program,
// loaded the first time it is asked for. A missing file gives a null picture.
const QPixmap& IconPNG1();
