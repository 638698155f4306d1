#pragma once

// Between two exposures: runs the event loop for the given time, so that what
// the last one left behind (paints, the X server's replies, posted and timer
// events) is done before the next one starts, and the next onset does not
// fall on the last blank's frame. Sleeps while there is nothing to do.
void DrainEventQueue(int milliseconds);
