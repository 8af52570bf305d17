// Menu 3000, the main window's menu bar. No item starts grayed or checked.
#include "platform/templates.h"
#include "resources/resource_ids.h"
#include "resources/tables.h"

#include <iterator>

namespace {

const MenuItemTemplate FileItems[] = {
    {"重新计算(&C)", IDM_RECALCULATE, nullptr, 0},
    {nullptr, 0, nullptr, 0},
    {"打印指向卡(&P)...", IDM_PRINT_CARD, nullptr, 0},
    {nullptr, 0, nullptr, 0},
    {"退出(&X)", IDM_EXIT, nullptr, 0},
};

const MenuItemTemplate SatelliteItems[] = {
    {"增加卫星参数(&A)...", IDM_ADD_SATELLITE, nullptr, 0},
    {"修改选定卫星(&M)...", IDM_MODIFY_SATELLITE, nullptr, 0},
    {"删除选定卫星(&D)", IDM_DELETE_SATELLITES, nullptr, 0},
    {nullptr, 0, nullptr, 0},
    {"将计算结果拷贝到剪贴板(&C)", IDM_COPY_RESULTS, nullptr, 0},
    {nullptr, 0, nullptr, 0},
    {"指向视图(&P)...\tCtrl+P", IDM_POINTING_VIEW, nullptr, 0},
};

const MenuItemTemplate HelpItems[] = {
    {"帮助(&H)...", IDM_HELP, nullptr, 0},
    {nullptr, 0, nullptr, 0},
    {"关于本程序(&A)...", IDM_ABOUT, nullptr, 0},
};

const MenuItemTemplate MainItems[] = {
    {"文件(&F)", 0, FileItems, int(std::size(FileItems))},
    {"卫星参数(&S)", 0, SatelliteItems, int(std::size(SatelliteItems))},
    {"帮助(&H)", 0, HelpItems, int(std::size(HelpItems))},
};

const MenuTemplate Menus[] = {
    {IDM_MAIN, MainItems, int(std::size(MainItems))},
};

} // namespace

std::span<const MenuTemplate> MenuTable() { return Menus; }
