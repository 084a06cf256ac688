#pragma once

// Whether another process of the same user runs the same program file as this one.
bool otherInstanceRunning();
