// The test programs of the widget layers below the application start here.

#include <QApplication>

#include "TestEnvironment.h"

int main(int argc, char** argv)
{
    return RunAllTests<QApplication>(argc, argv);
}
