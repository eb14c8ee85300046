// The application's test program starts here, with the program's own application object.

#include "TestEnvironment.h"
#include "app/MonitorApplication.h"

int main(int argc, char** argv)
{
    return RunAllTests<MonitorApplication>(argc, argv);
}
