// The tooltip control: whole controls as tools, their tips shown by Qt.
#include "platform/tooltip.h"
#include "platform/gbk.h"
#include "platform/internal.h"

#include <QTextDocument>

namespace {

struct ToolTipObject : WindowObject {
    ToolTipObject() : WindowObject(Kind::ToolTip) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const auto *info = reinterpret_cast<const ToolInfo *>(lParam);
        switch (message) {
        case TTM_ADDTOOL: {
            if (!info || !(info->flags & TTF_IDISHWND))
                return FALSE;
            QWidget *tool = WidgetOf(reinterpret_cast<HWND>(info->id));
            if (!tool)
                return FALSE;
            QString tip = GbkToUnicode(info->text ? info->text : "");
            if (Qt::mightBeRichText(tip))
                tip = QStringLiteral("<p>") + tip.toHtmlEscaped() + QStringLiteral("</p>");
            tool->setToolTip(tip);
            return TRUE;
        }
        default:
            return WindowObject::Handle(message, wParam, lParam);
        }
    }
};
} // namespace

WindowObject *CreateToolTip(HWND owner, DWORD style)
{
    auto *t = new ToolTipObject;
    t->style = style;
    if (QWidget *w = WidgetOf(owner)) {
        if (style & TTS_ALWAYSTIP)
            w->window()->setAttribute(Qt::WA_AlwaysShowToolTips);
        // The tooltip control is owned by the dialog (not one of its
        // controls) and lives as long as it.
        if (DialogObject *d = LiveDialog(owner))
            d->owned.push_back(t);
    }
    return t;
}
