#include "cli/CommandHelp.h"

#include <algorithm>
#include <vector>

namespace fa {

namespace {

constexpr CommandHelp kCommands[] = {
    {"init-db", "init-db PATH [--password TEXT|-] [--demo]",
     "新建一个空的登记簿（test.sdb），或带示例资产的登记簿"},
    {"schedule", "schedule --db PATH --month YYYY-MM [--format tsv|csv] [--explain]",
     "打印某月的固定资产折旧明细表（三个类别的表格）"},
    {"export", "export --db PATH --month YYYY-MM --category 1|2|3 [--template PATH] [--out PATH]",
     "把某月一个类别的折旧明细表导出为 Excel 工作簿"},
    {"pdf", "pdf --db PATH --month YYYY-MM --category 1|2|3 --out FILE.pdf",
     "把某月一个类别的折旧明细表打印成 PDF 文件"},
    {"log", "log --db PATH [--format tsv|csv] [--name NAME]", "打印操作记录，最新的在前"},
    {"dispose",
     "dispose --db PATH --name NAME --month YYYY-MM --way WAY [--proceeds X] [--note TEXT]",
     "记录一项资产的处置（出售、报废等），或修改已有的处置"},
    {"undispose", "undispose --db PATH --name NAME", "撤销一项资产的处置"},
    {"category",
     "category --db PATH [--name NAME [--years N] [--residual P] [--method M] "
     "[--apply-to-assets] [--tax-class CLASS] [--tax-years N|默认] [--tax-method M] "
     "[--tax-residual P|默认]]",
     "列出各类别的折旧设置，或修改一个类别的设置"},
    {"asset",
     "asset --db PATH --name NAME [--years N] [--residual P] [--method M] "
     "[--deduct-at-once yes|no] [--tax-basis X|原值]",
     "修改一项资产自己的折旧设置和税收设置"},
    {"opening",
     "opening --db PATH --name NAME (--month YYYY-MM --accumulated X --months N | --clear)",
     "设置或清除一项资产的期初数"},
    {"register", "register --db PATH [--format tsv|csv|xlsx] [--out FILE]",
     "列出资产清单（可再导入的格式）"},
    {"import", "import --db PATH FILE.csv|FILE.xlsx [--dry-run]",
     "从资产清单文件导入资产；文件有问题时全部列出，不导入任何资产"},
    {"summary", "summary --db PATH --month YYYY-MM [--format tsv|csv] [--xlsx FILE] [--pdf FILE]",
     "打印某月的折旧费用分配表，可同时写入工作簿和 PDF"},
    {"year", "year --db PATH --year YYYY [--format tsv|csv] [--xlsx FILE] [--pdf FILE]",
     "打印某年的年度折旧汇总，可同时写入工作簿和 PDF"},
    {"tax",
     "tax --db PATH (--year YYYY [--xlsx FILE] [--pdf FILE] | --asset NAME) [--format tsv|csv]",
     "打印某年的资产折旧、摊销及纳税调整明细表（A105080），或一项资产的逐年税会差异"},
    {"voucher", "voucher --db PATH --month YYYY-MM [--number N] [--format tsv|csv] [--xlsx FILE]",
     "打印某月计提折旧的记账凭证，可同时写入工作簿"},
    {"accounts",
     "accounts --db PATH [--department NAME [--code CODE] [--title TITLE] | --credit CODE "
     "[--title TITLE]]",
     "列出各部门的折旧费用科目，或设置一个部门的科目、累计折旧的贷方科目"},
    {"close", "close --db PATH --month YYYY-MM",
     "结账：保存某月的折旧明细表，此后该月显示不变；依月份顺序逐月结账"},
    {"reopen", "reopen --db PATH", "反结账：重新打开最后结账的月份"},
    {"closed", "closed --db PATH [--format tsv|csv]", "列出已结账的月份"},
};

// What the options of the usages stand for, by the option as a usage writes
// it: for one command, or (command empty) for every command that has it.
struct OptionHelp {
  std::string_view command;
  std::string_view option;
  std::string_view meaning;
};

constexpr OptionHelp kOptions[] = {
    {"init-db", "PATH", "要新建的登记簿文件"},
    {"", "--db PATH", "登记簿文件（test.sdb）"},
    {"", "--password TEXT|-", "登录口令（不给出时为程序的初始口令）；“-”从标准输入的第一行读取"},
    {"", "--demo", "写入示例资产"},
    {"", "--month YYYY-MM", "月份，如 2024-05"},
    {"opening", "--month YYYY-MM", "期初月份：从这个月起由本登记簿计提"},
    {"dispose", "--month YYYY-MM", "处置月份：资产在这个月离开，当月仍计提折旧"},
    {"", "--year YYYY", "年份，如 2024"},
    {"", "--category 1|2|3", "类别：类别表中的第几个"},
    {"", "--template PATH", "Excel 模板（默认为程序旁的 moban.xlsx）"},
    {"", "--out PATH", "写入的工作簿（默认在程序旁，以月份命名）"},
    {"", "--out FILE", "写入的文件（不给出时打印到标准输出）"},
    {"", "--out FILE.pdf", "写入的 PDF 文件"},
    {"", "--format tsv|csv", "输出格式：tsv（默认，制表符分隔）或 csv"},
    {"", "--format tsv|csv|xlsx", "输出格式：tsv（默认）、csv 或 xlsx（xlsx 须给出 --out）"},
    {"", "--explain", "每行附上折旧额的计算说明"},
    {"", "--name NAME", "资产名称"},
    {"category", "--name NAME", "类别名称；不给出时列出全部类别"},
    {"log", "--name NAME", "只列出这个资产或类别的记录"},
    {"", "--way WAY", "处置方式：出售、报废、毁损、捐赠、调出、盘亏或其他"},
    {"", "--proceeds X", "处置收入，如 1,200.50"},
    {"", "--note TEXT", "备注"},
    {"", "--years N", "使用年限（年）"},
    {"", "--residual P", "残值率（%），如 5 或 4.5"},
    {"", "--method M", "折旧方法"},
    {"", "--apply-to-assets", "让该类别的资产也采用新的设置（不给出时只用于今后添加的资产）"},
    {"", "--tax-class CLASS", "税收分类：其名称，或能唯一确定它的一部分，如“运输工具”"},
    {"", "--tax-years N|默认", "税收年限；“默认”按税收分类的最低年限"},
    {"", "--tax-method M", "税收折旧方法"},
    {"", "--tax-residual P|默认", "税收残值率（%）；“默认”同账面残值率"},
    {"", "--deduct-at-once yes|no", "是否一次性税前扣除"},
    {"", "--tax-basis X|原值", "计税基础；“原值”即以原值为计税基础"},
    {"", "--accumulated X", "期初累计折旧"},
    {"", "--months N", "期初已提月数"},
    {"", "--clear", "清除期初数"},
    {"", "FILE.csv|FILE.xlsx", "要导入的资产清单（CSV 或 Excel 工作簿）"},
    {"", "--dry-run", "只检查并列出将导入的资产，不写入"},
    {"", "--xlsx FILE", "同时写入的 Excel 工作簿"},
    {"", "--pdf FILE", "同时写入的 PDF 文件"},
    {"", "--asset NAME", "资产名称：列出这项资产的逐年税会差异"},
    {"", "--number N", "凭证号"},
    {"", "--department NAME", "部门名称"},
    {"", "--code CODE", "科目代码"},
    {"", "--title TITLE", "科目名称"},
    {"", "--credit CODE", "累计折旧的贷方科目代码"},
};

// Whether the usage names the option as a word of its own (so "--out FILE"
// does not match "--out FILE.pdf").
bool names(std::string_view usage, std::string_view option) {
  const auto boundary = [](char c) {
    return c == ' ' || c == '[' || c == ']' || c == '(' || c == ')';
  };
  for (std::size_t at = usage.find(option); at != std::string_view::npos;
       at = usage.find(option, at + 1)) {
    const std::size_t end = at + option.size();
    if ((at == 0 || boundary(usage[at - 1])) && (end == usage.size() || boundary(usage[end]))) {
      return true;
    }
  }
  return false;
}

// The columns a text takes on a terminal: a Chinese character two, others one.
std::size_t columnsOf(std::string_view text) {
  std::size_t columns = 0;
  for (unsigned char c : text) {
    if (c < 0x80)
      ++columns;
    else if (c >= 0xE0)
      columns += 2;  // the lead byte of a three-byte character
  }
  return columns;
}

void appendPadded(std::string& text, std::string_view left, std::size_t width) {
  text += left;
  if (columnsOf(left) < width) text.append(width - columnsOf(left), ' ');
}

}  // namespace

std::span<const CommandHelp> commandHelp() { return kCommands; }

const CommandHelp* findCommandHelp(std::string_view name) {
  const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [name](const CommandHelp& c) { return c.name == name; });
  return found == std::end(kCommands) ? nullptr : found;
}

std::string usageOf(std::string_view name) {
  const CommandHelp* command = findCommandHelp(name);
  return command ? std::string(command->usage) : std::string();
}

std::string helpText() {
  std::string text =
      "用法：fixed-assets-cli 命令 [选项]…\n"
      "固定资产折旧明细表的命令行工具。“fixed-assets-cli help 命令”说明一个命令的各选项。\n"
      "\n命令：\n";
  std::size_t widest = 0;
  for (const CommandHelp& command : kCommands) widest = std::max(widest, command.name.size());
  for (const CommandHelp& command : kCommands) {
    text += "  ";
    appendPadded(text, command.name, widest + 2);
    text += command.summary;
    text += "\n";
    text.append(widest + 4, ' ');
    text += "fixed-assets-cli ";
    text += command.usage;
    text += "\n";
  }
  return text;
}

std::string helpText(const CommandHelp& command) {
  std::string text = "用法：fixed-assets-cli ";
  text += command.usage;
  text += "\n";
  text += command.summary;
  text += "\n";
  // Each option of the usage once: the command's own meaning, else the
  // meaning every command gives it.
  std::vector<const OptionHelp*> shown;
  for (const OptionHelp& option : kOptions) {
    if (!names(command.usage, option.option)) continue;
    if (!option.command.empty() && option.command != command.name) continue;
    const auto same = std::find_if(shown.begin(), shown.end(),
                                   [&](const OptionHelp* o) { return o->option == option.option; });
    if (same == shown.end()) {
      shown.push_back(&option);
    } else if (!option.command.empty()) {
      *same = &option;
    }
  }
  // In the order the usage names them.
  std::sort(shown.begin(), shown.end(), [&](const OptionHelp* a, const OptionHelp* b) {
    return command.usage.find(a->option) < command.usage.find(b->option);
  });
  std::size_t widest = 0;
  for (const OptionHelp* option : shown) widest = std::max(widest, columnsOf(option->option));
  if (shown.empty()) return text;
  text += "\n选项：\n";
  for (const OptionHelp* shownOption : shown) {
    const OptionHelp& option = *shownOption;
    text += "  ";
    appendPadded(text, option.option, widest + 2);
    text += option.meaning;
    text += "\n";
  }
  return text;
}

}  // namespace fa
