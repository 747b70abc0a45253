-- The neovim smoke test's client: with contrib/neovim/yarx.lua, opens
-- prog.z, whose include inc.z has an error, and writes what yarx-lsp
-- answered to $RESULT, one line each: the diagnostic of inc.z, the
-- definition of `value`, the hover on it.
local server, dir, result = os.getenv("YARX_LSP"), os.getenv("CASE_DIR"), os.getenv("RESULT")
local out = {}
local function say(text) table.insert(out, text) end

vim.g.yarx_lsp_command = { server }
dofile(os.getenv("CONFIG"))
vim.cmd("edit " .. dir .. "/prog.z")
local buffer = vim.api.nvim_get_current_buf()
-- A client is listed once its server has answered initialize.
-- (buf_get_clients is keyed by client id.)
vim.wait(10000, function() return next(vim.lsp.buf_get_clients(buffer)) ~= nil end, 20)
local _, client = next(vim.lsp.buf_get_clients(buffer))
if not client then
  vim.fn.writefile({ "no client started for prog.z" }, result)
  vim.cmd("qa!")
end

local include = vim.uri_to_bufnr(vim.uri_from_fname(dir .. "/inc.z"))
vim.wait(10000, function() return #vim.diagnostic.get(include) > 0 end, 20)
for _, d in ipairs(vim.diagnostic.get(include)) do
  say(string.format("diagnostic inc.z:%d %s %s", d.lnum + 1, d.code or "-", d.message))
end

local position = { textDocument = vim.lsp.util.make_text_document_params(buffer),
                   position = { line = 1, character = 8 } }
local answer = client.request_sync("textDocument/definition", position, 5000, buffer)
for _, l in ipairs(answer and answer.result or {}) do
  say(string.format("definition %s:%d:%d", vim.fn.fnamemodify(vim.uri_to_fname(l.uri), ":t"),
      l.range.start.line + 1, l.range.start.character))
end
answer = client.request_sync("textDocument/hover", position, 5000, buffer)
if answer and answer.result then
  say("hover " .. answer.result.contents.value:gsub("%s+", " "))
end

client.stop()
vim.wait(5000, function() return client.is_stopped() end, 20)
say(client.is_stopped() and "stopped" or "still running")
vim.fn.writefile(out, result)
vim.cmd("qa!")
