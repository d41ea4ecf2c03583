#include "register/StoredFields.h"

#include "register/Amount.h"

namespace fa {

StoredFields storedFields(std::string_view cost, int years, const Date& start, const Date& today,
                          int residualRate) {
  const double value = numberOfText(cost);
  const double share = residualRate == 1000 ? kDepreciableShare : (10000 - residualRate) / 10000.0;
  StoredFields fields;
  fields.monthly = value * share / years / 12;
  fields.accumulated = fields.monthly * monthsElapsed(today, start);
  fields.net = value - fields.accumulated;
  return fields;
}

}  // namespace fa
