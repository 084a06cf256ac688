#pragma once
#include "app/MirrorController.h"
#include "config/SettingsStore.h"
#include "platform/Clock.h"
#include "platform/ProcessLauncher.h"
#include "platform/RandomSource.h"
#include "platform/ScreenSaver.h"
#include "platform/ShellOpen.h"
#include "sysinfo/LinuxSystemInfo.h"
#include "web/NetWebClient.h"

// The real platform layers a process's windows run on, made once and owned here; the
// program and the whole-process benchmarks start their windows on the same set.
struct SystemServices {
    FileSettingsStore settings;
    LinuxSystemInfo system;
    SystemClock clock;
    SystemLauncher launcher;
    XdgShellOpen shell{launcher};
    SystemRandom random;
    NetWebClient web{system, clock};
    DBusScreenSaver screenSaver;

    MirrorServices forWindows(ProgramFile program)
    {
        return {settings, system, clock, launcher, shell, random, web, screenSaver, Sites::load(), std::move(program)};
    }
};
