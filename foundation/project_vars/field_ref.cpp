/*
 * Turns one tProjectVar field, held as a member pointer, into the text the setup files write, and
 * picks the format from the field's type at compile time through std::visit.
 */
#include "foundation/project_vars/field_ref.h"

#include "platform/text/number_format.h"

QString ProjectVarFieldText(const tProjectVar& vars, const ProjectVarField& field)
{
    return std::visit(
        [&](auto member) -> QString {
            // Here member is the pointer held by the variant, and vars.*member reads that field of
            // vars.
            const auto& value = vars.*member;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>)
                return value ? QStringLiteral("1") : QStringLiteral("0");
            else if constexpr (std::is_same_v<T, QString>)
                return value;
            else if constexpr (std::is_same_v<T, double>)
                return formatFloatGeneral(value, 15);
            else
                return QString::number(value);
        },
        field);
}
