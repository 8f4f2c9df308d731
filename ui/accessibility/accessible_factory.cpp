/*
 * Tells Qt which accessible interface to build for the window's own widget kinds. createInterface
 * tries one cast after another and wraps the first that matches in a new interface bound to that
 * widget. installAccessibleFactory registers it, and Qt then calls it when it needs an interface
 * for an object.
 */
#include "ui/accessibility/accessible_factory.h"

#include "ui/accessibility/caption_accessible.h"
#include "ui/accessibility/combo_box_accessible.h"
#include "ui/accessibility/cover_accessible.h"
#include "ui/accessibility/item_list_accessible.h"
#include "ui/accessibility/page_accessible.h"
#include "ui/main_window.h"
#include "ui/widgets/caption_label.h"
#include "ui/widgets/cover_widget.h"
#include "ui/widgets/genre_check_list.h"
#include "ui/widgets/page_widget.h"
#include "ui/widgets/result_list_view.h"
#include "ui/widgets/typed_text_combo_box.h"

#include <QAccessible>

namespace tamvelor {
namespace {

QAccessibleInterface* createInterface(const QString& /*className*/, QObject* object) {
    // A window to a screen reader, which looks for the active window among an application's frames.
    if (auto* window = qobject_cast<MainWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    if (auto* list = qobject_cast<ResultListView*>(object))
        return new ItemListAccessible(list);
    if (auto* list = qobject_cast<GenreCheckList*>(object))
        return new ItemListAccessible(list);
    if (auto* page = qobject_cast<PageWidget*>(object))
        return new PageAccessible(page);
    if (auto* caption = qobject_cast<CaptionLabel*>(object))
        return new CaptionAccessible(caption);
    if (auto* box = qobject_cast<TypedTextComboBox*>(object))
        return new ComboBoxAccessible(box);
    if (auto* cover = qobject_cast<CoverWidget*>(object))
        return new CoverAccessible(cover);
    // Null lets Qt go on to its other factories, so ordinary widgets keep the interfaces Qt itself
    // provides.
    return nullptr;
}

} // namespace

void installAccessibleFactory() {
    // The initialiser of a function-local static runs once, even if several threads arrive
    // together, so repeated calls do not register a second factory.
    static const bool installed = [] {
        QAccessible::installFactory(createInterface);
        return true;
    }();
    (void)installed;
}

} // namespace tamvelor
