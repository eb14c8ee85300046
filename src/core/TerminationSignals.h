#pragma once

// SIGTERM, SIGINT and SIGHUP end the program through the application's normal
// quit path (so a session logout or a service manager stops it cleanly).
// Does nothing where the platform has no such signals.
void QuitOnTerminationSignals();
