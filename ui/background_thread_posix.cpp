#include "ui/background_thread.h"

#include <pthread.h>
#include <sched.h>

namespace tamvelor {

void giveWayToTheWindow() {
    // A batch thread gets its fair share but never preempts another on waking. Systems whose
    // scheduler has no batch class keep the thread as it is.
#ifdef SCHED_BATCH
    static thread_local const bool batch = [] {
        sched_param parameters{};
        return pthread_setschedparam(pthread_self(), SCHED_BATCH, &parameters) == 0;
    }();
    (void)batch;
#endif
}

} // namespace tamvelor
