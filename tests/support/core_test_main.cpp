// The test programs of the layers below the widgets start here.

#include <QCoreApplication>

#include "TestEnvironment.h"

int main(int argc, char** argv)
{
    return RunAllTests<QCoreApplication>(argc, argv);
}
