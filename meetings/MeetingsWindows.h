// The windows of the meetings: the meeting entry with its day list, the
// recurring meetings, the attendees, expenses and detail view, the search
// with its day planner and the statistics.
#pragma once

// Registers them with the window registry; called once at start.
void registerMeetingsWindows();
