#include "register/StoredFields.h"

#include "register/Amount.h"

namespace fa {

StoredFields storedFields(std::string_view cost, int years, const Date& start, const Date& today) {
  const double value = numberOfText(cost);
  StoredFields fields;
  fields.monthly = value * kDepreciableShare / years / 12;
  fields.accumulated = fields.monthly * monthsElapsed(today, start);
  fields.net = value - fields.accumulated;
  return fields;
}

}  // namespace fa
