// The reasons why reading or writing a file failed, in words for the user
// (GBK), from the error number the file code reports.
#include "app/failure_reasons.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string FailureReason(int error)
{
    switch (error) {
    case 0:
        return "原因不明";
    case EACCES:
    case EPERM:
        return "没有读写权限";
    case EROFS:
        return "文件系统是只读的";
    case ENOSPC:
        return "磁盘空间不足";
    case EDQUOT:
        return "超出了磁盘配额";
    case EIO:
        return "读写错误";
    case ENOENT:
        return "文件所在的目录不存在";
    case EISDIR:
        return "它是一个目录，不是文件";
    case EINVAL:
        return "它不是普通文件，而是管道、设备之类";
    case ENOTDIR:
        return "路径中有一部分不是目录";
    case ELOOP:
        return "符号链接太多或绕成了圈";
    case ENAMETOOLONG:
        return "文件名太长";
    case EFBIG:
        return "文件超出了允许的大小（数据文件最大 64 MB）";
    case EEXIST:
        return "无法建立临时文件";
    case EAGAIN:
        return "文件在读取时仍在变大，可能正有别的程序在写它";
    case EMFILE:
    case ENFILE:
        return "打开的文件太多";
    case ENOMEM:
        return "内存不足";
    case ETXTBSY:
    case EBUSY:
        return "文件正被占用";
    default: {
        const char *text = strerrordesc_np(error);
        char number[80];
        std::snprintf(number, sizeof number, "%s (%d)", text ? text : "error", error);
        return number;
    }
    }
}
