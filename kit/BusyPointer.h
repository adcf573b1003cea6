// The busy cursor as the X server shows it over the program's windows during a blocking wait.
#pragma once

// The toolkit sets a busy cursor where it believes the pointer to be; a pop-up that has just
// closed leaves that belief behind (the events that would correct it wait with the GUI thread),
// and the pointer where the pop-up was keeps its plain arrow. This puts the busy cursor on
// every top-level window with the X server itself, so it shows wherever the pointer is.
class BusyPointer
{
public:
    // Waits may nest: the first Begin shows the cursor, the last End takes it away again,
    // before the toolkit's own busy cursor ends.
    static void Begin();
    static void End();
};
