#include "scan/result_csv.h"

namespace vx {

std::string ResultDateIso(ResultDate) {
    return {};
}

std::string ResultsCsv(const ResultList&, const std::vector<ResultColumn>&, const std::vector<std::string>&) {
    return "\xEF\xBB\xBF";
}

}  // namespace vx
