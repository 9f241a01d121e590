#pragma once
// From the main frame's creation to the end of the event loop; returns the exit code.

int Run();
