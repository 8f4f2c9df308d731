#include "ui/leading_record.h"

namespace tamvelor {

bool LeadingRecord::count(std::size_t lines) {
    if (lines == m_lines)
        return false;
    m_lines = lines;
    if (lines == 0)
        m_leading.reset();
    return true;
}

std::int32_t LeadingRecord::leading() const {
    return m_leading ? static_cast<std::int32_t>(*m_leading) : -1;
}

LeadingRecord::Shown LeadingRecord::afterLoading(std::uint32_t recordCount) {
    Shown shown;
    if (count(recordCount))
        shown = leading();
    if (recordCount > 0)
        m_leading = 0;
    return shown;
}

// When a run changes the count twice, the second record shown covers every caption the first
// set (it is a result, shown whole), so only the second is shown.
LeadingRecord::Shown LeadingRecord::afterRun(const Positions& results, std::uint32_t recordCount) {
    Shown shown;
    if (count(recordCount))
        shown = leading();
    if (!results.empty()) {
        m_leading = results.front();
        if (count(results.size()))
            shown = leading();
    } else {
        if (count(1))
            shown = leading();
        m_leading.reset();
    }
    return shown;
}

} // namespace tamvelor
