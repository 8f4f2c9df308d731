// The screen readers of Windows (Narrator, NVDA) hear the window through UI Automation.

#include "ui/screen_reader.h"

#include <QString>
#include <QWidget>

// windows.h comes first: the other two build on it.
#include "catalogue/windows_api.h"

#include <oleauto.h>
#include <uiautomationcore.h>

namespace tamvelor {

// UI Automation's notification event, which Narrator and NVDA read out without the focus moving.
// Qt's provider for an element is out of reach, so the event is raised on the window's own host
// provider. Both functions are looked up when needed: the notification came with Windows 10
// (1709), and the build's headers do not declare it.
void sayToScreenReader(QObject* source, const QString& text) {
    auto* widget = qobject_cast<QWidget*>(source);
    if (!widget || !widget->window()->testAttribute(Qt::WA_WState_Created))
        return;
    HMODULE core = GetModuleHandleW(L"UIAutomationCore.dll");
    if (!core)
        core = LoadLibraryW(L"UIAutomationCore.dll");
    if (!core)
        return;
    using HostProvider = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
    using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);
    const auto hostProvider =
        reinterpret_cast<HostProvider>(reinterpret_cast<void*>(GetProcAddress(core, "UiaHostProviderFromHwnd")));
    const auto raiseNotification =
        reinterpret_cast<RaiseNotification>(reinterpret_cast<void*>(GetProcAddress(core, "UiaRaiseNotificationEvent")));
    if (!hostProvider || !raiseNotification)
        return;
    IRawElementProviderSimple* provider = nullptr;
    if (FAILED(hostProvider(reinterpret_cast<HWND>(widget->window()->winId()), &provider)) || !provider)
        return;
    constexpr int kNotificationKindOther = 4;
    constexpr int kNotificationProcessingImportantMostRecent = 1;
    BSTR said = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), static_cast<UINT>(text.size()));
    BSTR activity = SysAllocString(L"Tamvelor.Count");
    raiseNotification(provider, kNotificationKindOther, kNotificationProcessingImportantMostRecent, said, activity);
    SysFreeString(activity);
    SysFreeString(said);
    provider->Release();
}

} // namespace tamvelor
