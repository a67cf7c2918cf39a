#pragma once
// The machine's clock as its user reads it: the local date and time.
namespace mobu {

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

LocalTime LocalNow();

}  // namespace mobu
