-- print writes wide strings as UTF-8, surrogate pairs joined.
print(L"caf\xe9 \x263A", 1, L"\xd83d\xde00")
