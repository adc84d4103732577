#pragma once
// Joins the graphics frame and the application shell, which live in separate
// libraries: the frame asks the shell for its window, activity, overlay,
// settings and message sending; the shell's window procedure asks the frame
// for logical coordinates, the video mode and its debug actions. The game
// calls this once before grInit.
void grLinkApplicationShell();
