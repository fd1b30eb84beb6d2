// Prints the Car prefab's handling figures as the driving model measures them. Not a
// test: a tuning aid (`vehicle_handling_figures`).
#include <cstdio>

#include "Handling.h"

int main() {
    using namespace vehicle_testing;
    std::printf("0-50 km/h:                  %.2f s\n", secondsToSpeed(50.0f));
    std::printf("0-100 km/h:                 %.2f s\n", secondsToSpeed(100.0f));
    std::printf("braking from 50 km/h:       %.2f m\n", brakingDistance(50.0f));
    std::printf("braking from 100 km/h:      %.2f m\n", brakingDistance(100.0f));
    std::printf("turning circle at 5 km/h:   %.2f m\n", turningCircle(5.0f));
    std::printf("turning circle at 20 km/h:  %.2f m\n", turningCircle(20.0f));
    std::printf("turning circle at 40 km/h:  %.2f m\n", turningCircle(40.0f));
    std::printf("top speed (30 s):           %.1f km/h\n", topSpeed("D", 30.0f));
    std::printf("reverse top speed (15 s):   %.1f km/h\n", topSpeed("R", 15.0f));
    return 0;
}
