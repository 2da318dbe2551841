/*
 * Ties tProjectVar to its shared-memory block. The constructor opens the block by fixed name and
 * size, SavePvar writes the whole encoded image, and CopyIn decodes it back.
 */
#include "foundation/project_vars/project_var.h"

#include "foundation/project_vars/passed_variable_block.h"
#include "foundation/shared_memory/share_str.h"

tProjectVar::tProjectVar()
    : ShareStr(std::make_unique<TShareStr>(
        QString::fromLatin1(kPassedVariableMemName), kPassedVariableBlockSize))
{
}

tProjectVar::~tProjectVar() = default;

void tProjectVar::SavePvar()
{
    ShareStr->SetValue(EncodePassedVariables(*this));
}

void tProjectVar::CopyIn()
{
    QByteArray image;
    ShareStr->GetValue(image);
    DecodePassedVariables(image, *this);
}
