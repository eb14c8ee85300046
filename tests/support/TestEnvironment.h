#pragma once

#include <QTemporaryDir>

// Every test program runs in a throw-away HOME, data, config and runtime
// folder (no test ever touches the user's own files), under the offscreen
// platform unless one was asked for. `home` must outlive the tests.
void SetUpTestEnvironment(const QTemporaryDir& home);
