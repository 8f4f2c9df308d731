#include "ui/accessibility/accessible_factory.h"

#include "ui/accessibility/caption_accessible.h"
#include "ui/accessibility/combo_box_accessible.h"
#include "ui/accessibility/result_list_accessible.h"
#include "ui/widgets/caption_label.h"
#include "ui/widgets/result_list_view.h"
#include "ui/widgets/typed_text_combo_box.h"

#include <QAccessible>

namespace tamvelor {
namespace {

QAccessibleInterface* createInterface(const QString& /*className*/, QObject* object) {
    if (auto* list = qobject_cast<ResultListView*>(object))
        return new ResultListAccessible(list);
    if (auto* caption = qobject_cast<CaptionLabel*>(object))
        return new CaptionAccessible(caption);
    if (auto* box = qobject_cast<TypedTextComboBox*>(object))
        return new ComboBoxAccessible(box);
    return nullptr;
}

} // namespace

void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(createInterface);
        return true;
    }();
    (void)installed;
}

} // namespace tamvelor
